// Loading 10,000 small objects from an already parsed XML document, with and without "reuse
// existing", beside TinyXML with a hand-written parse of the same fields into a plain struct.
#include "BenchTable.h"
#include "RegistryScope.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Property.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace WeftBench
{

// The shape of a castle entry of the campaign file: names, medal limits, a map position, a flag.
class BenchRecord : public Weft::Object
{
    WEFT_DECLARE_CLASS(BenchRecord)
public:
    explicit BenchRecord(const std::string& name = s_defaultName) : Object(name, true) {}

    std::string m_levelName;
    std::string m_authorName;
    int m_shotsForGold;
    int m_shotsForSilver;
    int m_shotsForBronze;
    float m_difficulty;
    Weft::Vector2f m_location;
    bool m_isDisabled;
};

WEFT_CLASS(BenchRecord, Weft::Object)
void BenchRecord::bindClass(Weft::ClassInfo& info)
{
    WEFT_MEMBER("std::string", m_levelName);
    WEFT_MEMBER("std::string", m_authorName);
    // These defaults are the same values as the initialisers of PlainRecord, so both sides of the
    // comparison agree on a record with missing properties.
    WEFT_MEMBER_DEFAULT("int", m_shotsForGold, 1);
    WEFT_MEMBER_DEFAULT("int", m_shotsForSilver, 3);
    WEFT_MEMBER_DEFAULT("int", m_shotsForBronze, 5);
    WEFT_MEMBER_DEFAULT("float", m_difficulty, 0.5f);
    WEFT_MEMBER("Weft::Vector2D", m_location);
    WEFT_MEMBER_DEFAULT("bool", m_isDisabled, false);
}

} // namespace WeftBench

namespace
{

using WeftBench::BenchRecord;

const int kObjects = 10000;

struct Document
{
    TiXmlDocument document;
    // Points into document, which owns the element, so it is valid only as long as this struct
    // lives.
    TiXmlElement* root = nullptr;

    Document()
    {
        std::string text = "<objects>\n";
        for (int i = 0; i < kObjects; ++i)
        {
            const std::string n = std::to_string(i);
            // Each value follows from i by a remainder, so the contents of any record can be
            // predicted. For i = 9999 the limits are 1, 6 and 10, the difficulty is 0.9, the
            // location is (399, 399.5) and isDisabled is false. Bronze starts at 6, so a loaded
            // value is never mistaken for the default of 5.
            text += "<object class=\"BenchRecord\" name=\"castle" + n + "\">"
                    "<property name=\"levelName\">Castle " + n + "</property>"
                    "<property name=\"authorName\">builder</property>"
                    "<property name=\"shotsForGold\">" + std::to_string(1 + i % 3) + "</property>"
                    "<property name=\"shotsForSilver\">" + std::to_string(3 + i % 4) + "</property>"
                    "<property name=\"shotsForBronze\">" + std::to_string(6 + i % 5) + "</property>"
                    "<property name=\"difficulty\">0." + std::to_string(i % 10) + "</property>"
                    "<property name=\"location\">(" + std::to_string(i % 640) + ", " + std::to_string(i % 480) +
                    ".5)</property>"
                    "<property name=\"isDisabled\">" + (i % 7 == 0 ? "true" : "false") + "</property>"
                    "</object>\n";
        }
        text += "</objects>\n";
        document.Parse(text.c_str());
        root = document.RootElement();
    }
};

const Document& document()
{
    // Built on the first call and shared by both benchmarks. They call it before their loops, so
    // building and parsing the text stays outside the measured time.
    static const Document s_document;
    return s_document;
}

void BM_XmlLoadObjects(benchmark::State& state)
{
    const bool reuse = state.range(0) != 0;
    const TiXmlElement* root = document().root;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            // Declared before held, so held lets go of its objects first, while this scope is
            // still open. Both end at the inner closing brace, where the timer is paused, so their
            // destruction is not counted.
            WeftBench::RegistryScope registry;
            std::vector<Weft::Object::Ptr> held;
            held.reserve(kObjects);
            Weft::ObjectRegistry& objects = *Weft::ObjectRegistry::s_pInstance;
            state.ResumeTiming();
            // Only this walk over the elements and the creation calls are timed. The space was
            // reserved beforehand, so push_back does not reallocate here.
            for (const TiXmlElement* e = root->FirstChildElement("object"); e; e = e->NextSiblingElement("object"))
                held.push_back(objects.createObject(e->Attribute("class"), e->Attribute("name"), e, reuse));
            state.PauseTiming();
            const auto* last = static_cast<const BenchRecord*>(held.back().get());
            // Checks the last record, i = 9999, against the generator's formulas: bronze 6 + 4 =
            // 10 and y 399 + 0.5 = 399.5. The half is exact in a float, so comparing with != is
            // reliable. A mismatch marks the run as an error instead of leaving a misleading time.
            if (held.size() != size_t(kObjects) || last->m_shotsForBronze != 6 + (kObjects - 1) % 5 ||
                last->m_location.y != float((kObjects - 1) % 480) + 0.5f)
                state.SkipWithError("the objects were not loaded");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
// The two arguments give the names ending in /0 (reuse off) and /1 (reuse on), by which the table
// rows refer to these results.
BENCHMARK(BM_XmlLoadObjects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct PlainRecord
{
    std::string name;
    std::string levelName;
    std::string authorName;
    int shotsForGold = 1;
    int shotsForSilver = 3;
    int shotsForBronze = 5;
    float difficulty = 0.5f;
    float x = 0, y = 0;
    bool isDisabled = false;
};

// Compares each property's name with the field names in turn, ignoring case. A field whose
// property is absent keeps the value r came with.
void parseRecord(const TiXmlElement* e, PlainRecord& r)
{
    for (const TiXmlElement* p = e->FirstChildElement("property"); p; p = p->NextSiblingElement("property"))
    {
        const char* name = p->Attribute("name");
        const char* text = p->GetText();
        // GetText gives null for an element without text, so an empty property leaves its field
        // alone.
        if (!name || !text)
            continue;
        if (strcasecmp(name, "levelName") == 0)
            r.levelName = text;
        else if (strcasecmp(name, "authorName") == 0)
            r.authorName = text;
        else if (strcasecmp(name, "shotsForGold") == 0)
            r.shotsForGold = int(std::strtol(text, nullptr, 10));
        else if (strcasecmp(name, "shotsForSilver") == 0)
            r.shotsForSilver = int(std::strtol(text, nullptr, 10));
        else if (strcasecmp(name, "shotsForBronze") == 0)
            r.shotsForBronze = int(std::strtol(text, nullptr, 10));
        else if (strcasecmp(name, "difficulty") == 0)
            r.difficulty = std::strtof(text, nullptr);
        else if (strcasecmp(name, "location") == 0)
        {
            // For "(399, 399.5)" the first call starts after the bracket and stops at the comma,
            // where it leaves end. The second starts one past the comma, and strtof skips the
            // space itself, giving x = 399 and y = 399.5.
            char* end = nullptr;
            r.x = std::strtof(text + 1, &end);
            r.y = std::strtof(end + 1, nullptr);
        }
        else if (strcasecmp(name, "isDisabled") == 0)
            r.isDisabled = strcasecmp(text, "true") == 0 || std::string(text) == "1";
    }
}

void BM_ReferenceHandParse(benchmark::State& state)
{
    const TiXmlElement* root = document().root;
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<PlainRecord>> held;
        held.reserve(kObjects);
        for (const TiXmlElement* e = root->FirstChildElement("object"); e; e = e->NextSiblingElement("object"))
        {
            held.emplace_back(new PlainRecord());
            held.back()->name = e->Attribute("name");
            parseRecord(e, *held.back());
        }
        state.PauseTiming();
        // Frees the records while the timer is paused, as the engine benchmark does. The vector's
        // own storage stays until the pass ends.
        held.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ReferenceHandParse)->Unit(benchmark::kMillisecond);

using WeftBench::BenchTable;
// Before the loading was reworked this machine measured the engine at 4.91 times the reference's
// time per object; twice the objects per second is at most half that.
const bool s_rows = BenchTable::add({"loading 10,000 small objects from XML (after parsing)", "BM_XmlLoadObjects/0",
                                     "BM_ReferenceHandParse", BenchTable::M_TimePerItem, 2.45,
                                     "at least 2 × the objects/s of before (ratio 4.91 then)"}) &&
                    BenchTable::add({"the same with \"reuse existing\" on, against it off", "BM_XmlLoadObjects/1",
                                     "BM_XmlLoadObjects/0", BenchTable::M_TimePerItem, 1.2,
                                     "at most 1.2 × (no scan per object)"});

} // namespace
