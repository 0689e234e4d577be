// Prints the arguments a conversion gives ffmpeg, one a line, for
// bench/quality_table: the table measures the program's own command lines.
//
//   quality_arguments FORMAT QUALITY INPUT OUTPUT

// A tree from before the engine's folders has its files side by side.
#if __has_include("engine/ffmpeg/command_lines.h")
#include "engine/ffmpeg/clip_facts.h"
#include "engine/ffmpeg/command_lines.h"
#else
#include "engine/clip_facts.h"
#include "engine/command_lines.h"
#endif

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    long quality = 0;
    if ( argc != 5 || !wxString(argv[2]).ToLong(&quality) )
    {
        fprintf(stderr, "usage: quality_arguments FORMAT QUALITY INPUT OUTPUT\n");
        return 2;
    }
    // Frame size 1:1; the frame rate matters for MPG only, and the table's
    // clips have one MPEG-1 knows. The sound as a conversion reads it.
    const wxString input = wxString::FromUTF8(argv[3]);
    const wxArrayString args = ConversionArguments(input, wxArrayString(), int(quality), argv[1], 0,
                                                   wxString::FromUTF8(argv[4]),
                                                   SoundOf(ReadClipFacts(input)));
    for ( const wxString& arg : args )
        printf("%s\n", static_cast<const char*>(arg.utf8_str()));
    return 0;
}
