#pragma once
// The request of the sample tender (examples/ausschreibung.xlsx) as the
// program writes it (varnelo-convert, complete GAEB 90 layout), made once
// per test program in a private folder, and the hand-made offers for it in
// tests/fixtures/compare.

#include <QString>

namespace comparetest {

// The request file's full name; empty (with the test failed) when
// varnelo-convert could not make it.
QString sampleRequest();

// tests/fixtures/compare/angebot-{name}.{extension}
QString offerFixture(const char* name, const char* extension);

} // namespace comparetest
