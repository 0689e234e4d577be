/*
 * Wording for the run's log: the first two texts end their own line, the two reasons are bare and
 * pass through ReasonLine.
 */
#include "conversion/run_texts.h"

const char* const CONVERSION_STOPPED = "\n*********** Stopped before it was done, nothing written\n";

const char* const LEFTOVER_REMOVED = "Removed %s, left by a conversion that did not finish\n";

const char* const REASON_OUTPUT_NOT_WRITABLE = "No file can be made in the output's folder";
const char* const REASON_OUTPUT_NAME_TAKEN =
    "Something else took the output's name while it was converted";
