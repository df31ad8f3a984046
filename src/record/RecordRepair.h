#pragma once
// Recordings that a crash cut short. The recorder counts the audio in the header only now and
// then and lists the file when it stops, so a killed program leaves a WAV whose header counts
// less than the file holds (or nothing at all) and that never joined the Record list; a full
// disk may refuse the Record list itself. At the next start each such file is mended and listed.

#include "record/Recording.h"

#include <string>
#include <vector>

namespace corvala::record {

// Sets the RIFF and data sizes of a recording from the file's size, counting whole frames only
// (a part of a frame at the end is cut off). False when nothing was mended: the header already
// counts the whole file, the file is not a recording in the recorder's format, or it cannot be
// written.
bool repairRecordingHeader(const std::string& path);

// Every recording (cVa_*.wav) in `recordFolder` whose header had to be mended, in name order.
std::vector<std::string> repairCutRecordings(const std::string& recordFolder);

// Whole recordings that a failed save of the Record list (a full disk) kept out of it: not in
// the list and written after its last save. One the DJ removed from the list was removed by a
// later save, so it stays out.
std::vector<std::string> unlistedRecordings(const std::string& recordFolder,
                                            const std::string& listFolder);

// Start-up: mends the cut recordings and adds each, and each unlisted one, to the Record list,
// as a stop would have. Warns when the list cannot be saved.
void listCutRecordings(RecordDesk desk);

} // namespace corvala::record
