// The ten output formats, with the clause strings the converter builds,
// from a small AVI clip: ffprobe must read each output with the
// asked codecs, size, frame rate, audio and about the source's length; the
// disc formats must have their pack structure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "EncoderTestSupport.h"
#include "FormatTable.h"

using namespace lumotest;

namespace {

class EncoderFormats : public ::testing::TestWithParam<FormatCase> {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TempDir>();
        input = folder->file("source.avi");
        std::string why;
        made = makeClip(input, 3.0, 160, 120, 25, &why);
        if (!made)
            std::fprintf(stderr, "cannot make the test clip: %s\n", why.c_str());
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::unique_ptr<TempDir> folder;
    static std::string input;
    static bool made;
};

std::unique_ptr<TempDir> EncoderFormats::folder;
std::string EncoderFormats::input;
bool EncoderFormats::made = false;

TEST_P(EncoderFormats, ConvertsWithTheConverterClauses)
{
    ASSERT_TRUE(made);
    const FormatCase& c = GetParam();
    const std::string output = folder->file(std::string("out_") + c.name + "." + c.extension);
    const RunResult result = run(encoderArgs(input, output, c.clauses, 0, 0), 120);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(fileExists(output));

    expectOutputMatches(c, output, SourceFacts{});

    // Nothing is left beside the output.
    for (const std::string& name : folder->entries())
        EXPECT_EQ(name.find(".lumoenc-part"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(TenFormats, EncoderFormats, ::testing::ValuesIn(formatCases()),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

}  // namespace
