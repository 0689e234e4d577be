#ifndef REELPRESS_ENGINE_NATURAL_ORDER_H
#define REELPRESS_ENGINE_NATURAL_ORDER_H

#include <wx/string.h>

#include <string>
#include <vector>

// The order a file manager shows names in, MVI_2 before MVI_10: the order
// of wxCmpNatural. wxCmpNatural splits both names into parts and collates
// them again on every comparison, which made sorting a folder of 100,000
// names take over a second; the key does that work once per name.

// A key that compares (as a plain string, with <) as wxCmpNatural compares
// the names: less, equal or greater alike. The parts are those of
// wxCmpNatural: runs of spaces and punctuation, of digits, and of the rest;
// a run of digits counts by its value, the others by the locale's collation
// (the rest lowered first), and a kind of run sorts before the next kind.
std::wstring NaturalSortKey(const wxString& name);

// Sorts bare names into natural order; names that it takes as equal
// ("clip01", "clip1") stay in the order of their characters.
void SortNaturally(std::vector<wxString>& names);

#endif
