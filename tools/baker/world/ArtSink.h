#pragma once
// Where world art goes: every picture is checked against its bundle table row (group, kind,
// size rule) before it is written, so a drawing can never ship at the wrong size.
#include "common/Baker.h"
#include "common/ImageIO.h"
#include "common/Paint.h"
#include "table/BundleTable.h"

#include <mutex>
#include <set>
#include <string>

namespace Bake
{

class ArtSink
{
public:
    explicit ArtSink(const Context& context) : m_context(context) {}

    // A transparent canvas of the row's size (1 x 1 when the name has no row).
    Canvas canvasFor(const std::string& name) const;
    // The row's size; false when the name has no row of this group.
    bool sizeOf(const std::string& name, int& width, int& height) const;

    // PNG or JPEG by the row's kind; false (with a message) when the row is missing, belongs to
    // another group, or the size breaks its rule.
    bool write(const std::string& name, const Canvas& canvas) const;
    bool write(const std::string& name, const Image& image) const;

    // True once write() succeeded for the name in this run.
    bool wasWritten(const std::string& name) const;

    static bool meetsRule(const BundleFile& row, int width, int height);

private:
    const BundleFile* row(const std::string& name) const;

    Context m_context;
    mutable std::mutex m_mutex; // jobs write from several threads
    mutable std::set<std::string> m_written;
};

} // namespace Bake
