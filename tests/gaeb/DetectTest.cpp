// What a file is, from its first bytes (the name only where they leave
// the phase open), and how it is named in words.

#include "gaeb/GaebFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// One head: the first bytes of a file, its name, and the expected family, version (empty where the
// head leaves it open), phase (0 for no GAEB file) and the words of gaeb::describe.
struct DetectCase {
    const char* head;
    const char* name;
    gaeb::Family family;
    const char* version;
    int phase;
    const char* words;
};

class DetectTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTest, FamilyVersionPhase)
{
    const DetectCase& c = GetParam();
    // A QByteArray built from a const char* ends at the first zero byte, so no head here can
    // contain one.
    const gaeb::FileType type = gaeb::detect(QByteArray(c.head), QString::fromUtf8(c.name));
    EXPECT_EQ(type.family, c.family);
    EXPECT_EQ(type.version, QString::fromUtf8(c.version));
    EXPECT_EQ(type.phase, c.phase);
    EXPECT_EQ(gaeb::describe(type), QString::fromUtf8(c.words));
}

INSTANTIATE_TEST_SUITE_P(
    Heads, DetectTest,
    ::testing::Values(DetectCase{"<?xml version=\"1.0\"?>\n<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.3\">", "a.x83",
                                 gaeb::Family::GaebXml, "3.3", 83, "GAEB DA XML 3.3, Phase 83"},
                      // The namespace wins over the name.
                      DetectCase{"\xEF\xBB\xBF<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA84/3.1\">", "angebot.x83",
                                 gaeb::Family::GaebXml, "3.1", 84, "GAEB DA XML 3.1, Phase 84"},
                      DetectCase{"<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA81/3.2\">", "lv.xml", gaeb::Family::GaebXml, "3.2", 81,
                                 "GAEB DA XML 3.2, Phase 81"},
                      // An older namespace: the version stays open, the name gives the phase.
                      DetectCase{"<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/200407\">", "alt.X86", gaeb::Family::GaebXml, "", 86,
                                 "GAEB DA XML, Phase 86"},
                      DetectCase{"00        84L                                                 1122PPPPI90 000001\r\n", "x.txt",
                                 gaeb::Family::Gaeb90, "", 84, "GAEB 90, Phase 84"},
                      // Contract terms first, LF line ends.
                      DetectCase{"T0                                                                        000001\n"
                                 "T1Es gelten die ZVB.                                                      000002\n"
                                 "T9                                                                        000003\n"
                                 "00        81L                                                 11PPPPI0090 000004\n",
                                 "lv.d83", gaeb::Family::Gaeb90, "", 81, "GAEB 90, Phase 81"},
                      DetectCase{
                          "#begin[GAEB]\r\n#begin[GAEBInfo]\r\n[Version]1.2[end]\r\n#end[GAEBInfo]\r\n#begin[Vergabe]\r\n[DP]83[end]\r\n",
                          "lv.p83", gaeb::Family::Gaeb2000, "", 83, "GAEB 2000, Phase 83"},
                      DetectCase{"#begin[GAEB]\r\n", "angebot.P84", gaeb::Family::Gaeb2000, "", 84, "GAEB 2000, Phase 84"},
                      DetectCase{"PK\x03\x04", "mappe.d83", gaeb::Family::Unknown, "", 0, "keine GAEB-Datei"},
                      DetectCase{"Position-Nr.;Text\r\n", "liste.csv", gaeb::Family::Unknown, "", 0, "keine GAEB-Datei"}),
    [](const ::testing::TestParamInfo<DetectCase>& info) {
        // The index in front keeps names unique even if two heads share a file name; characters
        // other than letters and digits become '_', so the first case is named 0_a_x83.
        std::string name = std::to_string(info.index) + "_" + info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
