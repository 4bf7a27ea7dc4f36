#pragma once
// The two record layouts a run can write. The classic one is the program's
// own of old, which receiving programs and users rely on; the complete one
// holds everything phase 83 of GAEB 90 requires (currency record 08, short
// texts in records 25, the dates where readers look for them), so that a
// strict reader takes the file without a complaint.

namespace d83 {

enum class Layout { Classic, Complete };

} // namespace d83
