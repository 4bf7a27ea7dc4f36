# The Debian package (cmake --build <build> --target package): every file
# the install() lines name, under /usr, as varnelo_<version>_<arch>.deb in
# the build folder. Included from the top-level CMakeLists.txt after all
# folders, so that every install() line is known.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnelo)
set(CPACK_PACKAGE_VENDOR "Varnelo-Team")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Varnelo-Team <team@varnelo.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bill of quantities from a workbook as GAEB request for quotation")
set(CPACK_PACKAGE_DESCRIPTION
    "Varnelo turns a tender (a bill of quantities, Leistungsverzeichnis) kept in
a spreadsheet workbook into a request for quotation in the GAEB exchange
formats: GAEB 90 phase 83 (.d83, classic and complete layout) and GAEB DA
XML (.x83). A German wizard leads through five steps; varnelo-convert does
the same on the command line and varnelo-check checks request files and offers.
The bidders' offers (GAEB 90 .d84, GAEB DA XML .x84) are compared with
their request in a price comparison workbook (Preisspiegel), in the
window varnelo-angebote or with varnelo-compare. Bidders turn a request into
a workbook to fill in and the filled workbook into their offer with the
window varnelo-bieter or with varnelo-offer.
.
Workbooks are read as .xlsx, .xlsm, .ods and .csv; .xls and other formats
are converted with LibreOffice when it is installed.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from the binaries themselves; what
# Qt loads at run time (the platform plugin, the classic font, the German
# standard dialogs) does not show there and is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wine")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-calc-nogui")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/")

include(CPack)
