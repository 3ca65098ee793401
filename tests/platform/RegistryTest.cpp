/*
 * Checks the registry functions through their return codes, the values they give back and the text
 * of the hive files they leave on a temporary device. A test makes its TempDevice before its first
 * registry call, then works through small helpers that open a key, use it and close it again. Work
 * for a second process is registered by name as a ChildRoutine and started with a ChildProcess of
 * that name. Parent and child then meet in the same hive, which is how reloading and locking are
 * tested.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/registry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;

namespace {

// Splits each unit low byte first, so U+20AC becomes AC 20. No terminator is added: callers append
// u'\0' where the stored value should have one. Surrogates pass through as single units, so broken
// text can be built too.
std::vector<BYTE> Bytes(std::u16string_view units)
{
    std::vector<BYTE> data;
    for (char16_t c : units) {
        data.push_back(static_cast<BYTE>(c & 0xFF));
        data.push_back(static_cast<BYTE>(c >> 8));
    }
    return data;
}

// Opens the key if it already exists. A failure is recorded but does not stop the test, and the
// caller then holds nullptr. The caller closes the handle.
HKEY Create(HKEY root, const char16_t* path)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    return key;
}

// Reads a value in two calls, the first for its size and the second for its bytes. If the key
// cannot be opened, type and data are left as they were; if the value is missing, the second call
// is skipped but the key is still closed.
LONG Query(HKEY root, const char16_t* path, const char16_t* name, DWORD& type, std::vector<BYTE>& data)
{
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(root, path, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    DWORD size = 0;
    status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    data.assign(size, 0);
    if (status == ERROR_SUCCESS) {
        status = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
    }
    RegCloseKey(key);
    return status;
}

// Returns 0xFFFFFFFF when the key or value is missing or the data is not four bytes long. A stored
// 0xFFFFFFFF would look the same, so tests using this helper store smaller numbers. The type is
// not compared.
DWORD QueryNumber(HKEY root, const char16_t* path, const char16_t* name)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (Query(root, path, name, type, data) != ERROR_SUCCESS || data.size() != 4) {
        return 0xFFFFFFFF;
    }
    DWORD number = 0;
    // Copies in the host's byte order, which matches SetNumber handing over the bytes of its own
    // DWORD.
    std::memcpy(&number, data.data(), 4);
    return number;
}

// Makes the key when it is missing, so tests can call this on an empty hive without any set-up.
void SetNumber(HKEY root, const char16_t* path, const char16_t* name, DWORD number)
{
    HKEY key = Create(root, path);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Runs the routine in a child process and returns its exit status.
int InChild(const char* routine)
{
    ChildProcess child(routine);
    return child.Wait();
}

// One value as it is written and as it must come back. The data is raw bytes, since several cases
// do not have the shape their type suggests.
struct ValueCase {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
};

// The parent writes from this list and the child compares with its own fresh copy, so nothing but
// the hive carries the values between them. The contents must therefore be the same on every call.
std::vector<ValueCase> ValueCases()
{
    // Multiplying by 7 wraps within a byte: index 36 gives 252 and index 37 gives 3. As 7 is odd,
    // the first 256 entries hold every byte value once, so no byte goes untested.
    std::vector<BYTE> settings(360);
    for (std::size_t i = 0; i < settings.size(); ++i) {
        settings[i] = static_cast<BYTE>(i * 7);
    }
    // Besides plain values, the list has text without a terminator, text of three bytes, a
    // surrogate without its partner, a one-byte REG_DWORD, a value with an empty name and a type
    // without a REG_ name here. The Names case gives its length, 11 units (4 + 1 + 4 + 1 + 1),
    // because a string built from the bare literal would end at the first nul.
    return {
        {u"HelpFile", REG_SZ, Bytes(std::u16string(u"\\Windows\\Velumar.htm") + u'\0')},
        {u"Quotes \"and\" \\ back\nslash", REG_SZ, Bytes(std::u16string(u"line\r\n\"x\" \u00e9\u20ac\U0001F600") + u'\0')},
        {u"", REG_SZ, Bytes(std::u16string(u"default") + u'\0')},
        {u"Empty", REG_SZ, Bytes(std::u16string(1, u'\0'))},
        {u"NoTerminator", REG_SZ, Bytes(u"abc")},
        {u"OddBytes", REG_SZ, {0x41, 0x00, 0x42}},
        {u"LoneSurrogate", REG_SZ, Bytes(std::u16string(u"a\xD800z") + u'\0')},
        {u"Names", REG_MULTI_SZ, Bytes(std::u16string(u"GLA1\0BSMT\0\0", 11))},
        {u"NoNames", REG_MULTI_SZ, Bytes(std::u16string(1, u'\0'))},
        {u"ComPortNumber", REG_DWORD, {0x05, 0x00, 0x00, 0x80}},
        {u"ShortNumber", REG_DWORD, {0x05}},
        {u"Settings", REG_BINARY, settings},
        {u"Nothing", REG_BINARY, {}},
        {u"Other", 11, {1, 2, 3}},
    };
}

// The result is the number of cases that differ, at most 14, and becomes the exit status, so 0
// means that all of them matched. The key is asked for in another case than the one it was written
// in.
int ReadValueCases(ParentChannel&)
{
    int bad = 0;
    for (const auto& c : ValueCases()) {
        DWORD type = 0;
        std::vector<BYTE> data;
        // The tests run left to right and stop at the first that holds, so type and data are
        // compared only after a successful read. A case adds at most 1, however many parts differ.
        bad += Query(HKEY_CURRENT_USER, u"SOFTWARE\\velumar", c.name, type, data) != ERROR_SUCCESS ||
               type != c.type || data != c.data;
    }
    return bad;
}

// This name must equal the string that the test passes to InChild.
const ChildRoutine readValueCases("ReadValueCases", ReadValueCases);

TEST(Registry, EveryValueTypeComesBackByteForByteAfterAReload)
{
    TempDevice device;
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Velumar");
    for (const auto& c : ValueCases()) {
        EXPECT_EQ(RegSetValueExW(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
    // Another process reads the file afresh.
    EXPECT_EQ(InChild("ReadValueCases"), 0);
    // The round trip alone would not notice a changed file format, so the text is checked as well.
    // Keys keep the spelling they were created with, and backslashes inside a string are doubled.
    std::string text = device.ReadFile("Windows/Registry/HKEY_CURRENT_USER.reg");
    EXPECT_NE(text.find("[Software\\Velumar]\n"), std::string::npos);
    EXPECT_NE(text.find("\"HelpFile\"=sz:\"\\\\Windows\\\\Velumar.htm\"\n"), std::string::npos);
    EXPECT_NE(text.find("\"Names\"=multi_sz:\"GLA1\",\"BSMT\"\n"), std::string::npos);
    // The bytes 05 00 00 80 are one little-endian number, written in hexadecimal as 80000005.
    EXPECT_NE(text.find("\"ComPortNumber\"=dword:80000005\n"), std::string::npos);
}

TEST(Registry, QueryReportsSizesAndShortBuffers)
{
    TempDevice device;
    HKEY key = Create(HKEY_CURRENT_USER, u"\\Software\\Velumar");
    // 17 characters and the terminator make 18 units, so the size reported below is 36 bytes.
    std::vector<BYTE> value = Bytes(std::u16string(u"\\Windows\\Help.htm") + u'\0');
    ASSERT_EQ(RegSetValueExW(key, u"HelpFile", 0, REG_SZ, value.data(), static_cast<DWORD>(value.size())),
              ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer the call succeeds and reports only type and size. The name is given in lower
    // case, to show that value names ignore case as well.
    EXPECT_EQ(RegQueryValueExW(key, u"helpfile", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, value.size());
    EXPECT_EQ(type, REG_SZ);
    std::vector<BYTE> small(4);
    // The size goes in as the room in the buffer and comes out as the room needed: 4 becomes 36
    // along with ERROR_MORE_DATA. It has to be set again before each call that passes a buffer.
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"HelpFile", nullptr, &type, small.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, value.size());
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key, u"HELPFILE"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"HelpFile", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST(Registry, KeysIgnoreCaseAndALeadingBackslash)
{
    TempDevice device;
    DWORD disposition = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Widcomm\\BtConfig\\Applications\\0001", 0, nullptr, 0,
                              0, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // The same path in another case and with a backslash in front must reach the key made above,
    // which the disposition shows: opened, not created.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"\\software\\WIDCOMM\\btconfig\\applications\\0001", 0, nullptr,
                              0, 0, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    // Creating the long path also made the keys along the way, so this middle one can be opened by
    // itself.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\widcomm", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Widcomm", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // Before the failed call the variable still held the handle closed above, so nullptr here
    // shows that a failed open clears it.
    EXPECT_EQ(key, nullptr);
    // The hives are apart: a key of one is not in another.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST(Registry, EnumeratesSubkeysAndValuesAndDeletesWholeKeys)
{
    TempDevice device;
    // Subkeys and values are made out of order, with mixed case, so that the lists below prove
    // sorting without regard to case. Sorting by character code would put "Zeta" before "alpha".
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Velumar\\b"));
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Velumar\\A\\deep"));
    SetNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Zeta", 1);
    SetNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"alpha", 2);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<std::u16string> names;
    WCHAR name[64];
    for (DWORD i = 0;; ++i) {
        // The length is the buffer's room on the way in and the name's length on the way out. Left
        // over from the last pass, it could be too short for the next name.
        DWORD length = 64;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, length);
    }
    // "deep" is absent because only direct subkeys are listed.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"b"}));
    names.clear();
    for (DWORD i = 0;; ++i) {
        DWORD length = 64;
        DWORD type = 0;
        if (RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        EXPECT_EQ(type, REG_DWORD);
        names.emplace_back(name, length);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"alpha", u"Zeta"}));
    // Room for three characters cannot hold "alpha", the first value in order.
    DWORD tiny = 3;
    EXPECT_EQ(RegEnumValueW(key, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    // The key goes together with "deep" below it, without the subkey being deleted first.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"software\\velumar\\a"), ERROR_SUCCESS);
    DWORD length = 64;
    // Only "b" is left, at index 0, so index 1 is past the end.
    EXPECT_EQ(RegEnumKeyExW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    // The key is deleted by its path while a handle to it is still open, which sets up the check
    // that follows.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Velumar"), ERROR_SUCCESS);
    // A handle to a deleted key says so.
    EXPECT_EQ(RegSetValueExW(key, u"x", 0, REG_BINARY, nullptr, 0), ERROR_KEY_DELETED);
    RegCloseKey(key);
}

// Writes the values p00 to p99 (or with another first letter).
void WriteValues(char16_t prefix)
{
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Velumar");
    for (DWORD i = 0; i < 100; ++i) {
        // Two digits are made by hand: 42 gives '4' from 42 / 10 and '2' from 42 % 10. This fits
        // the range 0 to 99.
        std::u16string name = prefix + std::u16string(1, static_cast<char16_t>(u'0' + i / 10)) +
                              std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4);
    }
    RegCloseKey(key);
}

// Uses another first letter than the parent, so the two sets of names never overlap and any
// missing value is a lost write.
const ChildRoutine writeChildValues("WriteChildValues", [](ParentChannel&) {
    WriteValues(u'c');
    return 0;
});

TEST(Registry, ProcessesWritingAtOnceLoseNoChange)
{
    TempDevice device;
    // The key exists before the child starts, so both processes open the same one.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Velumar"));
    // Every value written rewrites the whole hive file: without the lock and
    // the reload, one process would write over the other's values.
    ChildProcess child("WriteChildValues");
    WriteValues(u'p');
    // The count below means something only once the child has finished writing.
    ASSERT_EQ(child.Wait(), 0);
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Velumar");
    DWORD count = 0;
    WCHAR name[16];
    // The call overwrites length with the length of the name it found, so it is put back to 16
    // before each pass. The loop ends at the first index without a value, which makes count the
    // number of values.
    for (DWORD length = 16; RegEnumValueW(key, count, name, &length, nullptr, nullptr, nullptr, nullptr) ==
                            ERROR_SUCCESS;
         length = 16) {
        ++count;
    }
    RegCloseKey(key);
    // 100 values from each process.
    EXPECT_EQ(count, 200u);
    EXPECT_EQ(QueryNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"c99"), 99u);
    EXPECT_EQ(QueryNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"p42"), 42u);
}

// Hears its letter, says it is ready, and at the parent's word makes
// LoadWrites writes to its own LoadNames values <letter>00 to <letter>99,
// in turn, each value taking the number of the write: a value ends with the
// number of its last write.
constexpr DWORD LoadWrites = 2000;
// 2000 writes over 100 names make 20 rounds. More than 100 names would not fit the two digits that
// LoadName writes.
constexpr DWORD LoadNames = 100;

// The number is cut to its last two digits, so 42 with the letter a gives "a42".
std::u16string LoadName(char16_t letter, DWORD i)
{
    return std::u16string{letter, static_cast<char16_t>(u'0' + i / 10 % 10), static_cast<char16_t>(u'0' + i % 10)};
}

// The exit status tells where it stopped: 1 for a failed write, 2 for a key that did not open, 3
// for a wrong word from the parent. The key is opened before 'r' is sent, so nothing but writing
// is left to do after 'g'.
const ChildRoutine writeManyValues("WriteManyValues", [](ParentChannel& parent) {
    const char16_t letter = static_cast<char16_t>(parent.Hear());
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return 2;
    parent.Tell('r');
    if (parent.Hear() != 'g')
        return 3;
    int failed = 0;
    // Write 1942 goes to name 42 with the value 1942. The last round covers writes 1900 to 1999,
    // so name i ends as 1900 + i.
    for (DWORD i = 0; i < LoadWrites; ++i)
        failed += RegSetValueExW(key, LoadName(letter, i % LoadNames).c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&i), 4) != ERROR_SUCCESS;
    RegCloseKey(key);
    return failed == 0 ? 0 : 1;
});

TEST(Registry, TwoProcessesWritingThousandsOfTimesAtOnceLoseNoValue)
{
    // In memory where the host has it: the test is of the lock and the
    // reload, and thousands of syncs to a disk would take minutes.
    std::error_code error;
    // With an error code passed in, a missing directory gives false instead of an exception, and
    // the usual temporary directory is used.
    TempDevice device(fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path());
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Velumar"));
    ChildProcess first("WriteManyValues");
    ChildProcess second("WriteManyValues");
    first.Tell('a');
    second.Tell('b');
    // Both children must be ready before either is let go, or the first could be far ahead while
    // the second is still starting.
    ASSERT_EQ(first.Hear(), 'r');
    ASSERT_EQ(second.Hear(), 'r');
    // Both start at once, so that their writes interleave throughout.
    first.Tell('g');
    second.Tell('g');
    EXPECT_EQ(first.Wait(std::chrono::seconds(60)), 0);
    EXPECT_EQ(second.Wait(std::chrono::seconds(60)), 0);
    // A missing value reads as 0xFFFFFFFF, which is never in the range 1900 to 1999, so it counts
    // as lost just like an outdated number.
    int lost = 0;
    for (const char16_t letter : {u'a', u'b'})
        for (DWORD i = 0; i < LoadNames; ++i)
            lost += QueryNumber(HKEY_CURRENT_USER, u"Software\\Velumar", LoadName(letter, i).c_str()) !=
                    LoadWrites - LoadNames + i;
    EXPECT_EQ(lost, 0);
}

const ChildRoutine setValueTwo("SetValueTwo", [](ParentChannel&) {
    SetNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Value", 2);
    return 0;
});

TEST(Registry, AChangeByAnotherProcessIsSeenAtOnce)
{
    TempDevice device;
    SetNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Value", 1);
    // This read makes sure that the parent has the hive loaded with 1. The last read then shows
    // that it notices the child's change and does not answer from what it had.
    EXPECT_EQ(QueryNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Value"), 1u);
    EXPECT_EQ(InChild("SetValueTwo"), 0);
    EXPECT_EQ(QueryNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Value"), 2u);
}

TEST(Registry, ADamagedHiveIsSetAsideAndKept)
{
    TempDevice device;
    SetNumber(HKEY_LOCAL_MACHINE, u"Kept", u"Value", 7); // loaded before the damage
    // The second byte has one digit where the first has two. The test expects the whole file to be
    // refused for it, not just this value.
    const std::string damaged = "[Software\\Velumar]\n\"Settings\"=hex(3):01,0\n";
    device.WriteFile("Windows/Registry/HKEY_CURRENT_USER.reg", damaged);
    // The query makes the hive load, and so sets the damaged file aside. The value is then
    // missing, as none of the damaged file is taken over.
    EXPECT_EQ(QueryNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Settings"), 0xFFFFFFFFu);
    EXPECT_EQ(device.ReadFile("Windows/Registry/HKEY_CURRENT_USER.reg.damaged-1"), damaged);
    // The damaged file is moved, not copied, and reading does not write a new one in its place.
    EXPECT_FALSE(fs::exists(device.Host("Windows/Registry/HKEY_CURRENT_USER.reg")));
    // The hive goes on empty; a new change is saved beside the damaged file, which stays.
    SetNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Fresh", 1);
    EXPECT_EQ(QueryNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Fresh"), 1u);
    EXPECT_EQ(device.ReadFile("Windows/Registry/HKEY_CURRENT_USER.reg.damaged-1"), damaged);
    // A second damage goes to the next name; other hives are untouched.
    device.WriteFile("Windows/Registry/HKEY_CURRENT_USER.reg", "garbage\n");
    // "Fresh" is gone as well: the replaced file counts, not what was loaded before.
    EXPECT_EQ(QueryNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Fresh"), 0xFFFFFFFFu);
    EXPECT_EQ(device.ReadFile("Windows/Registry/HKEY_CURRENT_USER.reg.damaged-2"), "garbage\n");
    EXPECT_EQ(QueryNumber(HKEY_LOCAL_MACHINE, u"Kept", u"Value"), 7u);
}

TEST(Registry, AHandWrittenHiveIsRead)
{
    TempDevice device;
    // Covers what a person may write: a comment, both kinds of line ending, a blank line, a number
    // without leading zeros and a key without values. The last becomes a key that can be opened.
    device.WriteFile("Windows/Registry/HKEY_LOCAL_MACHINE.reg",
                     "; written by hand\r\n"
                     "[SOFTWARE\\Widcomm\\BtConfig\\Applications\\0001]\r\n"
                     "\"ComPortNumber\"=dword:6\r\n"
                     "\r\n"
                     "[Empty]\n");
    EXPECT_EQ(QueryNumber(HKEY_LOCAL_MACHINE, u"Software\\widcomm\\btconfig\\applications\\0001", u"ComPortNumber"),
              6u);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"empty", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(Registry, RefusesKeyNamesItCannotStore)
{
    TempDevice device;
    HKEY key = nullptr;
    // The hive is a text file with one key header to a line, so a line break in a name would split
    // the header.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Bad\nName", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, std::u16string(256, u'k').c_str(), 0, nullptr, 0, 0, nullptr, &key,
                              nullptr),
              ERROR_INVALID_PARAMETER);
    // A number that was never given out as a key must be refused with an error code.
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
}

// A path of that many keys named "k".
std::u16string NestedPath(std::size_t depth)
{
    // The first key is in place before the loop, so a depth of 3 gives "k\k\k". A depth of 0 also
    // gives "k".
    std::u16string path = u"k";
    for (std::size_t i = 1; i < depth; ++i)
        path += u"\\k";
    return path;
}

TEST(Registry, KeysNestNoDeeperThanTheHiveCanWalk)
{
    TempDevice device;
    const std::string hive = "Windows/Registry/HKEY_CURRENT_USER.reg";
    // A hive file nesting far deeper is damaged: set aside, never walked.
    std::string deep = "[k";
    // With the key already in the string this makes 100000 levels.
    for (int i = 1; i < 100000; ++i)
        deep += "\\k";
    deep += "]\n";
    device.WriteFile(hive, deep);
    // Writing loads the hive first, so this one call both sets the deep file aside and saves a new
    // hive.
    SetNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Fresh", 1);
    EXPECT_EQ(device.ReadFile(hive + ".damaged-1"), deep);
    EXPECT_EQ(QueryNumber(HKEY_CURRENT_USER, u"Software\\Velumar", u"Fresh"), 1u);

    // As deep as may be made is read back; one more is refused, also below an open key.
    const std::u16string deepest = NestedPath(512);
    SetNumber(HKEY_CURRENT_USER, deepest.c_str(), u"Deepest", 5);
    HKEY key = nullptr;
    // 512 + 1 = 513 levels, one over the limit.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (deepest + u"\\k").c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    HKEY half = Create(HKEY_CURRENT_USER, NestedPath(256).c_str());
    // 256 + 257 is 513 again. Depth counts from the root of the hive, not from the handle, or a
    // deeper tree could be built in steps.
    EXPECT_EQ(RegCreateKeyExW(half, NestedPath(257).c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(half);
    const std::string written = device.ReadFile(hive);
    // The added blank line changes the file but not its meaning. Reading it shows that the loader
    // accepts the same depth that creating a key allows.
    device.WriteFile(hive, written + "\n"); // read again from the file
    EXPECT_EQ(QueryNumber(HKEY_CURRENT_USER, deepest.c_str(), u"Deepest"), 5u);
    EXPECT_FALSE(fs::exists(device.Host(hive + ".damaged-2")));
}

} // namespace
