#pragma once

#include <QUrl>

// Where the avatar dialog opens: the picture library, where there is one, else the home folder;
// never the program's working folder.
QUrl avatarPickerFolder();
