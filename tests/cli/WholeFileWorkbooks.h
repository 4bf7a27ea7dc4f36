#pragma once
// The workbooks of the whole-file tests: each goes through varnelo-convert
// into a GAEB 90 file compared byte for byte with a file derived by hand,
// and into a GAEB DA XML document compared with one written by hand.

#include "support/TestWorkbook.h"

namespace clitest {

testsupport::TestWorkbook rohbauWorkbook();
testsupport::TestWorkbook innenausbauWorkbook();
testsupport::TestWorkbook estrichWorkbook();
testsupport::TestWorkbook einzelpositionWorkbook();
testsupport::TestWorkbook langeOzWorkbook();
// The title of pflaster's first group (95 characters).
inline constexpr char kPflasterTitle[] = "Pflasterflächen, Bordanlagen und Entwässerungsrinnen im Bereich der neuen Feuerwehrzufahrt Nord";
testsupport::TestWorkbook pflasterWorkbook();
testsupport::TestWorkbook nestedGroupsWorkbook();

} // namespace clitest
