#pragma once

#include <QFont>

// The windows name the fonts of the old desktop; TApplication maps each to the
// installed face with the same metrics. The same font naming that face
// directly measures and draws alike, and spares the toolkit what a name it
// does not have costs it: a search of every installed font for look-alikes,
// once for the name and once more for its face, before it takes the face.
QFont installedFace(QFont font);
