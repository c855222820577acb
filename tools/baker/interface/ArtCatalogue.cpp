/*
 * Maps picture names to painters. A second add under the same name replaces the earlier painter
 * and records the name as a duplicate, while names lists each name once, in sorted order.
 */
#include "interface/ArtCatalogue.h"

#include <utility>

namespace Bake
{
namespace Ui
{

void ArtCatalogue::add(const std::string& name, Painter painter)
{
    if (m_painters.count(name))
        m_duplicates.push_back(name);
    m_painters[name] = std::move(painter);
}

const Painter* ArtCatalogue::find(const std::string& name) const
{
    auto found = m_painters.find(name);
    return found == m_painters.end() ? nullptr : &found->second;
}

std::vector<std::string> ArtCatalogue::names() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_painters)
        names.push_back(entry.first);
    return names;
}

} // namespace Ui
} // namespace Bake
