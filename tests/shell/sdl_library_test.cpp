// The SDL 1.2 a test run uses is the one the build compiled against: the
// version pkg-config named, the header's and the running library's agree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

std::string versionText(const SDL_version &v)
{
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

} // namespace

TEST(SdlLibrary, RunsOnTheSdlTheBuildCompiledAgainst)
{
    SDL_version header;
    SDL_VERSION(&header);

    EXPECT_EQ(versionText(header), ZORVO_SDL_VERSION) << "SDL.h is not the header of pkg-config's sdl";
    EXPECT_EQ(versionText(*SDL_Linked_Version()), versionText(header))
        << "the library loaded is not the one compiled against (LD_LIBRARY_PATH?)";
}
