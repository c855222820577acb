/*
 * Writes one self-contained HTML table with a row for each sound entry. The lengths are summed
 * first because the introduction above the table quotes the total. Strings from the entries go
 * through escaping and numbers through a printf-style helper before they reach the stream, and the
 * result tells the caller whether writing succeeded.
 */
#include "sounds/ListeningPage.h"

#include <cstdio>
#include <fstream>

namespace Bake::Synth
{

namespace
{

std::string escaped(const std::string& text)
{
    // Working character by character on the original text means the & of an inserted entity is not
    // escaped again. Quotes are replaced too, since some results sit inside double-quoted
    // attributes.
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string formatted(const char* format, double value)
{
    // The format must consume exactly one double. Results longer than 63 characters are cut, not
    // overrun.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

bool ListeningPage::write(const std::string& path, const std::string& bundleLink,
                          const std::vector<ListeningEntry>& entries)
{
    // An existing page is replaced, and binary mode keeps line ends as plain \n on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    double totalSeconds = 0.0;
    for (const ListeningEntry& e : entries)
        totalSeconds += e.seconds;
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Gravelkeep sounds</title>\n"
           "<style>body{font-family:sans-serif;background:#f6ecd2;color:#2b1d12}"
           "table{border-collapse:collapse}td,th{border-bottom:1px solid #c9ae77;padding:4px 8px;"
           "text-align:left;vertical-align:middle}img{display:block}</style></head><body>\n"
           "<h1>Gravelkeep sounds</h1>\n<p>"
        << entries.size() << " files, " << formatted("%.1f", totalSeconds)
        << " s in all. 16-bit PCM CAF, 44.1 kHz; the players play WAV copies of the same samples. "
           "Spectrograms: time across (seconds marked below), 50 Hz to 18 kHz upwards, "
           "level from -90 dB (dark) to 0 dB (pale).</p>\n"
           "<table><tr><th>file</th><th>should sound like</th><th>listen</th><th>channels</th><th>loop</th>"
           "<th>length</th><th>peak / rms</th><th>spectrogram</th></tr>\n";
    for (const ListeningEntry& e : entries)
    {
        const std::string link = bundleLink + "/" + e.fileName;
        out << "<tr><td><a href=\"" << escaped(link) << "\">" << escaped(e.fileName) << "</a></td><td>"
            << escaped(e.description) << "</td><td><audio controls preload=\"none\""
            << (e.loop ? " loop" : "") << " src=\"" << escaped(e.copyName) << "\"></audio></td><td>"
            << (e.channels == 2 ? "stereo" : "mono") << "</td><td>" << (e.loop ? "loop" : "") << "</td><td>"
            << formatted("%.2f s", e.seconds) << "</td><td>" << formatted("%.1f", e.peakDb) << " / "
            << formatted("%.1f dB", e.rmsDb) << "</td><td><img src=\"" << escaped(e.pictureName)
            << "\" alt=\"\"></td></tr>\n";
    }
    out << "</table></body></html>\n";
    // A failed insertion leaves the stream's error state set, so this one test reports it for the
    // rows as well.
    return bool(out);
}

} // namespace Bake::Synth
