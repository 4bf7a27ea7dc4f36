#include "d83/RecordLine.h"
#include "WriterFixture.h"

using namespace d83;
using namespace d83::testing;

namespace {

class RecordLineTest : public WriterFixture {};

// A record whose fields do not fill columns 1 to 74 exactly is an internal
// error in every build, and nothing of it reaches the file.
TEST_F(RecordLineTest, ARecordOfAnotherLengthIsNeverWritten)
{
    RecordLine("21").blanks(72).writeTo(output, 7);
    for (const int fields : {71, 73}) {
        SCOPED_TRACE(fields);
        try {
            RecordLine("21").blanks(fields).writeTo(output, 8);
            ADD_FAILURE() << "written";
        } catch (const platform::EInternalError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("Satz 21"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::number(fields + 8))) << e.text().toStdString();
        }
    }
    EXPECT_EQ(lines(), std::vector<QByteArray>{"21" + blanks(72) + "000007"});
}

} // namespace
