// The reflected classes that several fuzz targets share, defined once for the replay program, where every
// target is part of one program (the libFuzzer build defines them in each target that includes them).
#define TOVIK_FUZZ_REPLAY_CLASSES
#include "fuzz_map_classes.h"
#include "reflection_fuzz_class.h"
