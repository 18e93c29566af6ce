// A module with entry points by number and by name, for the loader tests.
extern "C" {
__attribute__((visibility("default"))) int ordinal_3(int x)
{
    return x * 3;
}
__attribute__((visibility("default"))) int triple(int x)
{
    return x * 3;
}
}
