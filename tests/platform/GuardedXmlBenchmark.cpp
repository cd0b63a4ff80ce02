// Figures of the XML guard on 4 MiB files: one with hundreds of thousands of distinct
// attribute names (which the framework's reader alone took minutes over), one as deep as
// its text allows, and an ordinary one of the same size; a program, not a test.

#include "platform/GuardedXml.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace
{
constexpr size_t fileSize = 4 * 1024 * 1024;

void measure (const char* what, const std::string& text)
{
    constexpr int runs = 5;
    bool read = false;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < runs; ++r)
        read = platform::GuardedXml::parse (text.data(), text.size()) != nullptr;
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;

    std::printf ("%s (%zu bytes): %s in %.1f ms\n", what, text.size(), read ? "read" : "refused", elapsed.count() / runs);
}
} // namespace

int main()
{
    std::string names = "<preset><device><mixer";
    size_t count = 0;
    while (names.size() < fileSize - 32)
        names += " n" + std::to_string (count++) + "=\"1\"";
    names += "/></device></preset>";
    measure (("distinct attribute names: " + std::to_string (count)).c_str(), names);

    std::string deep;
    while (deep.size() < fileSize / 2)
        deep += "<a>";
    measure ("open tags only", deep);

    std::string plain = "<preset><device>";
    while (plain.size() < fileSize - 64)
        plain += "<input channel=\"0\" name=\"MIC 1\"><mix index=\"0\" volume=\"-6.00\" pan=\"0.50\"/></input>";
    plain += "</device></preset>";
    measure ("an ordinary preset", plain);
    return 0;
}
