// Does one fault, named by the argument, that the sanitizer build must report.
#include <cstdio>
#include <cstring>

namespace {

// Volatile forces these values to be read at run time, so the compiler cannot work out the results
// in advance and drop the faulty operations.
volatile double hugeValue = 1e300;
volatile int largestInt = 2147483647;
volatile int pastEnd = 4;

int floatCastOverflow() { return static_cast<int>(hugeValue); }
int signedOverflow() { return largestInt + 1; }
int outOfBounds()
{
    int values[4] = {1, 2, 3, 4};
    return values[pastEnd];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    int result = 0;
    if (std::strcmp(argv[1], "float-cast-overflow") == 0)
        result = floatCastOverflow();
    else if (std::strcmp(argv[1], "signed-overflow") == 0)
        result = signedOverflow();
    else if (std::strcmp(argv[1], "out-of-bounds") == 0)
        result = outOfBounds();
    else
        return 2;
    // Reached when no sanitizer ended the process; status 0 stays distinct from the 2 returned for
    // a bad argument.
    std::printf("no report (%d)\n", result);
    return 0;
}
