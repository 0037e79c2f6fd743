// What Windows reads of remove-chars.exe before it runs it: the version
// resource that Explorer shows under Properties, Details, and the manifest.
// Both are read with the calls Windows programs use, from the built file.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t *program = REMOVE_CHARS_EXE;

std::wstring widen(const std::string &ascii)
{
    return {ascii.begin(), ascii.end()};
}

class VersionResource : public testing::Test {
  protected:
    void SetUp() override
    {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
        ASSERT_NE(size, 0U) << "no version resource, error " << GetLastError();
        data_.resize(size);
        ASSERT_NE(GetFileVersionInfoW(program, 0, size, data_.data()), FALSE);
    }

    // A value of the version resource, or nullptr when it has none.
    const void *value(const std::wstring &path)
    {
        // As VerQueryValueW declares what it finds (LPVOID *): clang-tidy
        // 21 takes a plain void * passed by its address for a pointer to
        // const.
        LPVOID found = nullptr;
        UINT length = 0;
        return VerQueryValueW(data_.data(), path.c_str(), &found, &length) != FALSE && length > 0 ? found : nullptr;
    }

    // A text of the first language the resource lists, as Explorer shows it.
    std::wstring text(const std::wstring &name)
    {
        const auto *translation = static_cast<const WORD *>(value(L"\\VarFileInfo\\Translation"));
        if (translation == nullptr) {
            ADD_FAILURE() << "the version resource lists no language";
            return {};
        }
        wchar_t block[64];
        (void)swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
        const auto *found = static_cast<const wchar_t *>(value(block + name));
        return found == nullptr ? L"(none)" : found;
    }

  private:
    std::vector<char> data_;
};

// What Explorer shows under Properties, Details: the file version from
// the resource's numbers, the product version from its text, and a
// description and product name. Both versions are the project's.
TEST_F(VersionResource, ShowsTheProjectVersionInItsNumbers)
{
    // VFT_APP, which winver.h writes 0x00000001L: clang-tidy flags its
    // lowercase suffix wherever the macro is used.
    constexpr DWORD application = 1;
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value(L"\\"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDU);
    EXPECT_EQ(fixed->dwFileType, application);
    const auto dotted = [](DWORD most, DWORD least) {
        return std::to_wstring(HIWORD(most)) + L"." + std::to_wstring(LOWORD(most)) + L"." +
               std::to_wstring(HIWORD(least)) + L"." + std::to_wstring(LOWORD(least));
    };
    const std::wstring version = widen(PROJECT_VERSION);
    EXPECT_EQ(dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), version + L".0");
    EXPECT_EQ(dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), version + L".0");
}

TEST_F(VersionResource, ShowsTheProjectVersionInItsTexts)
{
    const std::wstring version = widen(PROJECT_VERSION);
    EXPECT_EQ(text(L"ProductVersion"), version);
    EXPECT_EQ(text(L"FileVersion"), version);
    for (const wchar_t *name : {L"FileDescription", L"ProductName"}) {
        EXPECT_NE(text(name), L"(none)") << "the version resource has no " << name;
    }
}

// Windows reads the manifest into an activation context before it starts
// the program, and refuses to start it when that fails (a side-by-side
// configuration error). Wine starts it anyway, so the test asks directly.
// The level it asks for is the one that Windows reads from the context: as
// the user who starts it, without access to other programs' windows, so
// that Windows asks for no elevation.
TEST(Manifest, IsOneThatWindowsAcceptsAndRunsAsInvoker)
{
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = program;
    context.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE activation = CreateActCtxW(&context);
    ASSERT_NE(activation, INVALID_HANDLE_VALUE)
        << "Windows would not start the program: its manifest is refused, error " << GetLastError();
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
    SIZE_T size = 0;
    EXPECT_NE(QueryActCtxW(0, activation, nullptr, RunlevelInformationInActivationContext, &level, sizeof level, &size),
              FALSE)
        << "no run level in the manifest's activation context, error " << GetLastError();
    EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER)
        << "the manifest asks for another level than asInvoker (src/remove-chars.manifest.in)";
    EXPECT_EQ(level.UiAccess, 0U) << "the manifest asks for uiAccess (src/remove-chars.manifest.in)";
    ReleaseActCtx(activation);
}

} // namespace
