#include "engine/clip_damage.h"

#include "engine/failure_reason.h"
#include "engine/log_texts.h"

#include <algorithm>

bool HoldsTheWholeClip(double whole, double written)
{
    // Containers round their durations, and sound often runs a little
    // past the last picture.
    return whole <= 0 || written < 0 || written + std::max(0.5, whole * 0.02) >= whole;
}

wxString ClipDamage(double whole, double written, const std::string& errors)
{
    if ( !HoldsTheWholeClip(whole, written) )
        return DamageShortText(written, whole);
    // A clean clip prints nothing at all at the error level; what a damaged
    // one prints ("overread 8", "Invalid NAL unit size") is the decoder's.
    const wxString first = FailureReason(errors);
    if ( !first.empty() )
        return DamageErrorsText(first);
    return wxString();
}
