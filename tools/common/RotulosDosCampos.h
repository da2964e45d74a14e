#pragma once

#include <QString>

// The name a person reads for each of the 25 fields, as the main window's
// labels say it, in the record's order: for column headers and menus.
QString rotuloDoCampo(int indice);
