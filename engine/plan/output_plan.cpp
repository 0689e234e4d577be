/*
 * Tries clip_1, clip_2 and so on from the saved base name, keeping folder and extension.
 */
#include "engine/plan/output_plan.h"

wxFileName NumberedName(const wxFileName& taken, const NameTakenFn& nameTaken)
{
    wxFileName numbered(taken);
    const wxString base = taken.GetName();
    int n = 0;
    do
        numbered.SetName(base + wxString::Format("_%d", ++n));
    while ( nameTaken(numbered) );
    return numbered;
}
