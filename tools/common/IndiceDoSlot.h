#pragma once

// The position of a slot in the record, by its name as the record's layout
// gives it ("Nome", "DataCerimonia"); a name that is no slot's is a mistake.
int indiceDoSlot(const char* nome);
