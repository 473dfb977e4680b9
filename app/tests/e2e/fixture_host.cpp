// The fixture machine kept alive for a test that drives the real tool from outside, and the probe that
// checks the machine afterwards.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/tests/e2e/e2e_helper.h"
#include "app/tests/e2e/machine_manifest.h"
#include "tests/support/velk_fixture.h"
#include "tests/support/waits.h"

namespace E2e {
namespace {

std::wstring Join(std::wstring folder, const wchar_t* name)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder + name;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Written under another name and moved into place, so that the script never reads half a file.
void WriteSignal(const std::wstring& path, const std::string& text)
{
    const std::wstring part = path + L".part";
    {
        std::ofstream file(part.c_str(), std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush())
            throw std::runtime_error("host: cannot write a signal file");
    }
    if (!MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        throw std::runtime_error("host: cannot move a signal file into place");
}

std::unique_ptr<VelkFixture::FixtureMachine> Plant(const std::wstring& folder, bool failingMainModule)
{
    VelkFixture::MachineOptions options;
    options.failingMainModule = failingMainModule;
    std::unique_ptr<VelkFixture::FixtureMachine> machine(new VelkFixture::FixtureMachine(options));
    WriteManifest(Join(folder, L"machine.txt"), ExpectationsOf(*machine));
    return machine;
}

}  // namespace

int RunHost(const std::wstring& folder, bool failingMainModule)
{
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring ready = Join(folder, L"ready.txt");
    const std::wstring stop = Join(folder, L"stop.txt");
    const std::wstring failed = Join(folder, L"failed.txt");
    try
    {
        std::unique_ptr<VelkFixture::FixtureMachine> machine = Plant(folder, failingMainModule);
        WriteSignal(ready, "1\n");
        // Bounded: a host that is never told to stop ends by itself after an hour.
        TestSupport::WaitUntil([&stop] { return Exists(stop); }, 60 * 60 * 1000);
    }
    catch (const std::exception& error)
    {
        WriteSignal(failed, std::string(error.what()) + "\n");
        std::fprintf(stderr, "host: %s\n", error.what());
        return 1;
    }
    return 0;
}

int RunProbe(const std::wstring& folder, const std::wstring& phase)
{
    if (phase != L"planted" && phase != L"removed")
        throw std::runtime_error("probe: the phase is planted or removed");
    const std::vector<std::wstring> found = Mismatches(ReadManifest(Join(folder, L"machine.txt")), phase == L"removed");
    for (const std::wstring& line : found)
        std::printf("%ls\n", line.c_str());
    std::printf("%u mismatches (%ls)\n", unsigned(found.size()), phase.c_str());
    return found.empty() ? 0 : 1;
}

}  // namespace E2e
