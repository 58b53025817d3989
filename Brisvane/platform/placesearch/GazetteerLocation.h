#pragma once

#include <QString>

namespace brisvane {

// The gazetteer file's name; the build writes it to <build>/share/brisvane/ and installs it
// to <prefix>/share/brisvane/.
inline constexpr char kGazetteerFileName[] = "gazetteer.sqlite";

// Where the application's gazetteer is: share/brisvane/ beside the folder of the running
// program (the build tree and an installed prefix alike), else the first brisvane/ folder of
// the XDG data folders that holds one. Empty when there is none.
QString gazetteerPath();

} // namespace brisvane
