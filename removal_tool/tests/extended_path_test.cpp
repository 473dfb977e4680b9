/*
 * Checks how paths are rewritten into the extended form and how a closing backslash is dropped.
 * ExtendedPath is run over a table of inputs and expected outputs. WithoutClosingBackslash gets a
 * few single cases.
 */
#include "removal_tool/long_path.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace RemovalTool;

namespace {

// A path of the given length at least, made of 20-character folder names below the root.
std::wstring LongPath(const std::wstring& root, size_t length)
{
    std::wstring path = root;
    // Each step adds 20 characters (19 letters and a backslash). So from "C:\" with length 228 the
    // loop stops after 12 steps, at 243 characters.
    while (path.size() < length)
        path += L"abcdefghijklmnopqrs\\";
    return path;
}

TEST(ExtendedPath, GivesLongPathsTheFormWithoutALengthLimit)
{
    const std::wstring longDrive = LongPath(L"C:\\Program Files\\Velk PDF 7\\", 300);
    const std::wstring longUnc = LongPath(L"\\\\server\\share\\Velk PDF 7\\", 300);
    // MAX_PATH - 12 - 20 is 228, so this path has 243 characters and must come back unchanged.
    const std::wstring nearLimit = LongPath(L"C:\\", MAX_PATH - 12 - 20);
    struct Case
    {
        std::wstring path;
        std::wstring expected;
    };
    // In the UNC case, substr(15) drops "\\server\share\", which is 15 characters. In the last
    // case, substr(17) drops "C:\Program Files\", so the result must have backslashes in place of
    // the forward slashes.
    const Case cases[] = {
        {L"", L""},
        {L"C:\\Program Files\\Velk PDF 7\\", L"C:\\Program Files\\Velk PDF 7\\"},
        {nearLimit, nearLimit},
        {longDrive, L"\\\\?\\" + longDrive},
        {longDrive + L"file.txt", L"\\\\?\\" + longDrive + L"file.txt"},
        {longUnc, L"\\\\?\\UNC\\server\\share\\" + longUnc.substr(15)},
        {L"\\\\?\\" + longDrive, L"\\\\?\\" + longDrive},
        {longDrive + L"sub\\..\\file.txt", L"\\\\?\\" + longDrive + L"file.txt"},
        {L"C:/Program Files/" + longDrive.substr(17), L"\\\\?\\" + longDrive},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ExtendedPath(c.path)) << c.path;
}

TEST(WithoutClosingBackslash, KeepsADriveRoot)
{
    EXPECT_EQ(L"C:\\Velk PDF 7", WithoutClosingBackslash(L"C:\\Velk PDF 7\\"));
    EXPECT_EQ(L"C:\\Velk PDF 7", WithoutClosingBackslash(L"C:\\Velk PDF 7"));
    // A drive root keeps its backslash, in the plain and the extended form alike.
    EXPECT_EQ(L"C:\\", WithoutClosingBackslash(L"C:\\"));
    EXPECT_EQ(L"\\\\?\\C:\\", WithoutClosingBackslash(L"\\\\?\\C:\\"));
    EXPECT_EQ(L"", WithoutClosingBackslash(L""));
}

}  // namespace
