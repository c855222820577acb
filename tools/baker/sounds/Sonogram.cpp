/*
 * Draws a clip as a picture of level over time and frequency, with a time axis below. render()
 * takes one windowed FFT per pixel column, reduces its bins to rows on a logarithmic frequency
 * scale and colours each by its decibel level. drawTimeAxis() then replaces the strip under the
 * spectrum.
 */
#include "sounds/Sonogram.h"

#include "common/Lettering.h"
#include "common/Paint.h"
#include "sounds/Dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

namespace Bake::Synth
{

namespace
{

constexpr int kFftSize = 2048;

// In-place radix-2 transform; the length must be a power of two, as halving and doubling it drive
// both stages.
void fft(std::vector<std::complex<double>>& data)
{
    const size_t n = data.size();
    // Bit-reversal reordering: j counts with its bits mirrored, so for n = 8 index 1 pairs with 4
    // and 3 with 6. The i < j test swaps each pair once rather than back again.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -kTwoPi / double(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const std::complex<double> u = data[i + k];
                const std::complex<double> v = data[i + k + length / 2] * w;
                data[i + k] = u + v;
                data[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Dark blue through red to pale yellow as the level rises.
void colourOf(double t, uint8_t* out)
{
    t = clamp01(t);
    const double r = clamp01(1.6 * t - 0.1);
    const double g = clamp01(1.8 * t - 0.8);
    // The first term fades out at t = 0.8 and the second starts at 0.85, which turns the brightest
    // yellow paler.
    const double b = clamp01(t < 0.35 ? 0.25 + 1.2 * t : 1.2 - 1.5 * t) + clamp01(4.0 * t - 3.4);
    out[0] = uint8_t(255.0 * r);
    out[1] = uint8_t(255.0 * g);
    out[2] = uint8_t(255.0 * clamp01(b));
    out[3] = 255;
}

// Ticks every step seconds under the spectrogram (at most about eight), labelled in seconds.
void drawTimeAxis(Image& image, int spectrogramHeight, double seconds)
{
    Canvas canvas(image.width, image.height);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.96, 0.93, 0.82);
    cairo_paint(cr);
    double step = 0.01;
    // The finest step giving at most eight intervals wins: 3 seconds takes 0.5, as 0.2 would need
    // 15. Past 160 seconds the step stays at 20.
    for (const double candidate : {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0})
    {
        step = candidate;
        if (seconds / candidate <= 8)
            break;
    }
    cairo_set_font_face(cr, Lettering::cairoFace(Typeface::GaramondRegular));
    cairo_set_font_size(cr, 11);
    Paint::setColor(cr, Palette::outline);
    cairo_set_line_width(cr, 1);
    const double pixelsPerSecond = seconds > 0 ? image.width / seconds : 0;
    for (int k = 0; k * step <= seconds + 1e-9 && pixelsPerSecond > 0; ++k)
    {
        // Half-pixel centres keep the one-pixel line sharp, and the limit keeps a tick at the very
        // end inside the image.
        const double x = std::min(image.width - 0.5, std::floor(k * step * pixelsPerSecond) + 0.5);
        cairo_move_to(cr, x, spectrogramHeight);
        cairo_line_to(cr, x, spectrogramHeight + 4);
        cairo_stroke(cr);
        char label[32];
        std::snprintf(label, sizeof label, step < 0.1 ? "%.2f" : step < 1 ? "%.1f" : "%.0f", k * step);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, label, &extents);
        const double left = std::clamp(x - extents.x_advance / 2, 0.0, image.width - extents.x_advance);
        cairo_move_to(cr, left, spectrogramHeight + 14);
        cairo_show_text(cr, label);
    }
    const Image axis = canvas.image();
    // Only rows from the spectrogram's lower edge down are copied, so the canvas's painted
    // background does not cover the spectrum.
    const size_t from = size_t(spectrogramHeight) * size_t(image.width) * 4;
    std::copy(axis.rgba.begin() + long(from), axis.rgba.end(), image.rgba.begin() + long(from));
}

} // namespace

Image Spectrogram::render(const Clip& clip, int width, int height)
{
    Image image;
    image.width = width;
    image.height = height + kAxisHeight;
    image.rgba.assign(size_t(width) * size_t(image.height) * 4, 0);
    const Clip mono = clip.mono();
    const float* s = mono.channel(0);
    const long frames = long(mono.frames());

    std::vector<double> window(kFftSize);
    for (int i = 0; i < kFftSize; ++i)
        window[size_t(i)] = 0.5 - 0.5 * std::cos(kTwoPi * i / (kFftSize - 1));
    std::vector<std::complex<double>> data(kFftSize);
    std::vector<double> level(kFftSize / 2);
    const double lowHz = 50.0, highHz = 18000.0;
    for (int x = 0; x < width; ++x)
    {
        const long centre = long(double(x) + 0.5) * frames / width;
        for (int i = 0; i < kFftSize; ++i)
        {
            const long at = centre - kFftSize / 2 + i;
            const double v = at >= 0 && at < frames ? s[at] : 0.0;
            data[size_t(i)] = {v * window[size_t(i)], 0.0};
        }
        fft(data);
        // A full-scale sine peaks at about a quarter of the FFT size, half being lost to the Hann
        // window and half to the mirrored negative frequency, so this scales it to 1, or 0 dB.
        for (int k = 0; k < kFftSize / 2; ++k)
            level[size_t(k)] = std::abs(data[size_t(k)]) / (kFftSize / 4.0);
        for (int y = 0; y < height; ++y)
        {
            const double f0 = lowHz * std::pow(highHz / lowHz, double(y) / height);
            const double f1 = lowHz * std::pow(highHz / lowHz, double(y + 1) / height);
            int k0 = int(f0 * kFftSize / kSampleRate);
            // Rows narrower than one bin still read a bin instead of showing silence.
            int k1 = std::max(k0 + 1, int(f1 * kFftSize / kSampleRate));
            double peak = 0.0;
            for (int k = k0; k < k1 && k < kFftSize / 2; ++k)
                peak = std::max(peak, level[size_t(k)]);
            // The tiny offset keeps silence away from log10(0). The colour scale maps -90 dB to 0
            // and 0 dB to 1, so a peak of 0.01, or -40 dB, lands near 0.56.
            const double db = 20.0 * std::log10(peak + 1e-12);
            uint8_t* out = &image.rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
            colourOf((db + 90.0) / 90.0, out);
        }
    }
    drawTimeAxis(image, height, clip.seconds());
    return image;
}

} // namespace Bake::Synth
