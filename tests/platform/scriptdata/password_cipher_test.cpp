// Password-protected links, the script library's side: enciphered targets and key records,
// the handler's form, side files of key records (never a password), and a protected link
// found and re-enciphered for a new place.
#include "platform/scriptdata/ZynBPassword.h"

#include "platform/common/CryptoLoader.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynRecycledDB.h"
#include "platform/windows/ProcessState.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using namespace zyntest;

namespace {

// A small iteration count keeps the tests quick; the cipher is the same.
void useIterations(int count) {
    // The count goes into the user's settings, where GetIterations finds it. A failed ASSERT
    // leaves only this helper, not the test that called it.
    CRegistryBase key(CVykCommon::getHKCUDedazorSettings() + CZynBPassword::kSettingsSubKey);
    ASSERT_TRUE(key.SetValueInt(CZynBPassword::kIterationsValue, count));
}

// Gives each test a product folder of its own and a low iteration count. The reset has to come
// first in SetUp, because it also throws away settings made before it. The temporary folder is a
// member, so it still exists while TearDown runs.
struct PasswordCipher : ::testing::Test {
    TempFolder dir;
    void SetUp() override {
        ZynProcessState::resetAll();
        CVykCommon::setProductRoot(dir / "product");
        useIterations(1000);
    }
    void TearDown() override { ZynProcessState::resetAll(); }
};

// Returns only the permission bits. A file that cannot be examined gives 0, which can never pass
// for the expected 0600.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

TEST_F(PasswordCipher, FreshTextsThatOnlyThePasswordOpens) {
    CString key1, key2;
    // The same target and password are enciphered twice, and each call hands out the key record
    // that belongs to its text.
    const CString a = CZynBPassword::EncryptURL(u"members/今日.html", u"s3cret", &key1);
    const CString b = CZynBPassword::EncryptURL(u"members/今日.html", u"s3cret", &key2);
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_NE(a, b);      // fresh salt and nonce
    EXPECT_NE(key1, key2);  // fresh salt
    for (const CString& text : {a, b}) {
        CString target;
        EXPECT_TRUE(CZynBPassword::DecryptURL(text, u"s3cret", target));
        EXPECT_EQ(target, u"members/今日.html");
        // The password differs only in the case of its last letter. The target still holds the
        // text from the successful call, so finding it empty shows that a failure clears it.
        EXPECT_FALSE(CZynBPassword::DecryptURL(text, u"s3creT", target));
        EXPECT_TRUE(target.IsEmpty());
        // Nothing in it can end the handler's script string.
        EXPECT_EQ(text.str().find_first_not_of(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::u16string::npos);
    }
    // The key record opens the text it was made with, and enciphers further targets that
    // the password opens.
    CString target;
    // DecryptURL takes a key record in the place of the password. The record made for b does not
    // open a, although both come from one password, because the salts differ.
    EXPECT_TRUE(CZynBPassword::DecryptURL(a, key1, target));
    EXPECT_FALSE(CZynBPassword::DecryptURL(a, key2, target));
    // Enciphering with the record needs no password, yet the result can be opened with it, since
    // the salt travels in the text.
    const CString c = CZynBPassword::EncryptURLWithKey(u"../x.html", key1);
    EXPECT_TRUE(CZynBPassword::DecryptURL(c, u"s3cret", target));
    EXPECT_EQ(target, u"../x.html");
    // The salt is read from the text, so the same password leads to the very record that
    // EncryptURL returned.
    EXPECT_EQ(CZynBPassword::KeyRecordFor(a, u"s3cret"), key1);
    EXPECT_TRUE(key1.Find(u"s3cret") < 0);
    // The record begins with the scheme and the iteration count, each closed by a dollar sign: 13
    // + 1 + 4 + 1 = 19 characters.
    EXPECT_EQ(key1.Left(19), u"pbkdf2-sha256$1000$");
}

TEST_F(PasswordCipher, IterationSettingWithFloor) {
    EXPECT_EQ(CZynBPassword::GetIterations(), 1000);
    useIterations(10);
    // A setting of 10 is below the floor and is raised to 1000.
    EXPECT_EQ(CZynBPassword::GetIterations(), 1000);
    ZynProcessState::resetAll();
    // The reset removes the setting, so the default applies again.
    EXPECT_EQ(CZynBPassword::GetIterations(), CZynBPassword::kDefaultIterations);
}

TEST_F(PasswordCipher, DamagedTextsAndRecordsFailCleanly) {
    CString key;
    const CString good = CZynBPassword::EncryptURL(u"a.html", u"pw", &key);
    CString flipped = good;
    // Choosing B when the character is A makes sure that it really changes. The last character of
    // unpadded base64url can carry unused bits, so one further in is changed.
    flipped.str()[good.GetLength() - 3] = good[good.GetLength() - 3] == u'A' ? u'B' : u'A';
    // Six A characters stand for 36 zero bits in base64url and overwrite the head of the text.
    CString zeroCount = CString(u"AAAAAA") + good.Mid(6);
    const struct {
        const char* name;
        CString text;
    } texts[] = {{"empty", u""},          {"not base64url", u"ab+/cd=="}, {"too short", good.Left(40)},
                 {"one byte changed", flipped}, {"no iterations", zeroCount}, {"quote", u"ab'cd"}};
    for (const auto& t : texts) {
        // Each damaged text is tried with the key record and with the password, since a key has to
        // be derived only for the latter.
        CString target;
        EXPECT_FALSE(CZynBPassword::DecryptURL(t.text, key, target)) << t.name;
        EXPECT_FALSE(CZynBPassword::DecryptURL(t.text, u"pw", target)) << t.name;
    }
    // The records have fields that are too short, an empty count, another scheme and a negative
    // count. A refused record gives an empty text, so nothing is enciphered with a made-up key.
    for (const char16_t* record : {u"pbkdf2-sha256$1000$short$short", u"pbkdf2-sha256$$x$y", u"sha1$1$a$b",
                                   u"pbkdf2-sha256$-5$AAAAAAAAAAAAAAAAAAAAAA$AAAA"}) {
        EXPECT_FALSE(CZynBPassword::IsKeyRecord(record)) << CString(record).toUtf8();
        EXPECT_TRUE(CZynBPassword::EncryptURLWithKey(u"a.html", record).IsEmpty());
    }
}

TEST_F(PasswordCipher, WithoutTheCipherModuleNothingIsEncipheredOrOpened) {
    CString record;
    // This text is made while the module can be loaded, so the failures below come from the module
    // and not from the input.
    const CString text = CZynBPassword::EncryptURL(u"secret/page.html", u"pass word", &record);
    ASSERT_FALSE(text.IsEmpty());
    ZynCrypto::setCryptoModuleForTesting("/nonexistent-zyn-folder/libzyn_common_crypto.so");
    testing::internal::CaptureStderr();
    // The outputs are filled beforehand to show that a failing call empties them.
    CString again = u"kept?";
    EXPECT_TRUE(CZynBPassword::EncryptURL(u"secret/page.html", u"pass word", &again).IsEmpty());
    EXPECT_TRUE(again.IsEmpty());
    EXPECT_TRUE(CZynBPassword::EncryptURLWithKey(u"secret/page.html", record).IsEmpty());
    EXPECT_TRUE(CZynBPassword::NewKeyRecord(u"pass word").IsEmpty());
    CString target = u"kept?";
    EXPECT_FALSE(CZynBPassword::DecryptURL(text, record, target));
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_FALSE(CZynBPassword::DecryptURL(text, u"pass word", target));
    // Comparing needs no module.
    EXPECT_EQ(CZynBPassword::CompareStringW(u"abc", u"abc"), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    // Five calls failed for want of the module, but the message is printed only once.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    ZynCrypto::setCryptoModuleForTesting("");
    // The same text and record work again once the module can be found, so the failure is not
    // remembered for good.
    EXPECT_TRUE(CZynBPassword::DecryptURL(text, record, target));
    EXPECT_EQ(target, u"secret/page.html");
}

TEST(PasswordHandler, FormsAcceptedAndRefused) {
    // A semicolon in front, extra white space, double quotes and a missing semicolon at the end
    // are accepted. The return, the function's name and a quoted, non-empty text without escapes
    // are required, and nothing but white space or a semicolon may follow the call.
    const struct {
        const char16_t* handler;
        const char16_t* enciphered;  // null: refused
    } cases[] = {
        {u";return _ZynPwdWnd(this,'abc-_1');", u"abc-_1"},
        {u"return _ZynPwdWnd(this,'abc');", u"abc"},
        {u" ; return  _ZynPwdWnd( this , \"abc\" ) ; ", u"abc"},
        {u"return _ZynPwdWnd(this,'abc')", u"abc"},
        {u"return go(this,'abc');", nullptr},
        {u"_ZynPwdWnd(this,'abc');", nullptr},
        {u"return _ZynPwdWnd(this,'abc'); alert(1);", nullptr},
        {u"return _ZynPwdWnd(this,'a\\'b');", nullptr},
        {u"return _ZynPwdWnd(this,'');", nullptr},
        {u"return _ZynPwdWnd(this,abc);", nullptr},
        {u"return_ZynPwdWnd(this,'abc');", nullptr},
    };
    for (const auto& c : cases) {
        CString first, second;
        // The first output receives the handler's first argument, which is this, and the second
        // the enciphered text.
        const int accepted = CZynBPassword::GetTargetAndPasswordFromHtml(c.handler, first, second);
        EXPECT_EQ(accepted != 0, c.enciphered != nullptr) << CString(c.handler).toUtf8();
        if (c.enciphered) {
            EXPECT_EQ(second, c.enciphered);
            EXPECT_EQ(first, u"this");
        }
    }
    // The flag decides only about the semicolon in front; GetTargetAndPasswordFromHtml reads both
    // forms.
    EXPECT_EQ(CZynBPassword::MakeHandler(u"xyz", true), u";return _ZynPwdWnd(this,'xyz');");
    EXPECT_EQ(CZynBPassword::MakeHandler(u"xyz", false), u"return _ZynPwdWnd(this,'xyz');");
    EXPECT_EQ(CZynBPassword::CompareStringW(u"abc", u"abc"), 0);
    EXPECT_NE(CZynBPassword::CompareStringW(u"abc", u"abd"), 0);
    // A text that is only the beginning of the other counts as different.
    EXPECT_NE(CZynBPassword::CompareStringW(u"abc", u"ab"), 0);
}

TEST_F(PasswordCipher, SideFilesAreWholeOwnerOnlyAndInTheCodePage) {
    const CString path = dir / "side.pwd";
    CString key = CZynBPassword::NewKeyRecord(u"hunter2");
    // Each record pairs a target path with a key record; here both share one key.
    ASSERT_TRUE(CZynBPassword::WriteSideFile(path, {{u"/site/秘密.html", key}, {u"/site/b.html", key}}));
    // 0600 lets the owner read and write and gives nobody else access.
    EXPECT_EQ(modeOf(dir.native("side.pwd")), 0600u);
    const std::string bytes = dir.read("side.pwd");
    EXPECT_EQ(bytes.find("hunter2"), std::string::npos);
    EXPECT_EQ(bytes.substr(0, 6), "/site/");
    // The six bytes before are plain ASCII. The two kanji of the name take two bytes each, which
    // makes the four compared here.
    EXPECT_EQ(bytes.substr(6, 4), "\x94\xe9\x96\xa7");  // Shift_JIS
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::vector<CZynBPassword::SideRecord> back;
    ASSERT_TRUE(CZynBPassword::ReadSideFile(path, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].first, u"/site/秘密.html");
    EXPECT_EQ(back[1].second, key);
    // A target the code page cannot hold is refused and the file stays as it was.
    EXPECT_FALSE(CZynBPassword::WriteSideFile(path, {{u"/site/\U0001F600.html", key}}));
    // The refusal must come before the old file is touched, so its bytes are compared in full.
    EXPECT_EQ(dir.read("side.pwd"), bytes);
    // Records end with a line break, so a target that contains one would be read back as two
    // lines.
    EXPECT_FALSE(CZynBPassword::WriteSideFile(path, {{u"a\r\nb", key}}));
    EXPECT_FALSE(CZynBPassword::ReadSideFile(dir / "missing.pwd", back));
}

// A page at dir/site/page.html with a protected link to dir/site/secret/a.html; its checking
// script's side file registered as the recycle database does for the editor.
struct ProtectedPage : PasswordCipher {
    // These are kept for the tests: the page's path, the address of its checking script, and the
    // key record that belongs to the link's text.
    CString page, script, keyRecord;
    DocPtr doc;
    // Points into doc, which owns the element, so it is valid only as long as doc is.
    Element* link = nullptr;
    void SetUp() override {
        // The base class goes first: the product folder and the iteration count must be in place
        // before anything is enciphered or registered.
        PasswordCipher::SetUp();
        page = dir / "site/page.html";
        script = CString(u"file://") + dir / "tmp/CheckPassword80.js";
        // This call fills keyRecord, which the side file takes in the next step; the other way
        // round an empty key would be stored.
        const CString enciphered = CZynBPassword::EncryptURL(dir / "site/secret/a.html", u"open sesame", &keyRecord);
        ASSERT_TRUE(CZynBPassword::AppendSideRecord(script, dir / "site/secret/a.html", keyRecord));
        // The page names the script by the same address the side file was registered under, and
        // the lookup depends on that match.
        doc = parseDoc("<html><head><script src='" + script.toUtf8() +
                       "' charset='Shift_JIS'></script></head><body><a id=l href='#'>x</a><a id=m>y</a></body></html>");
        link = nth(doc.get(), EID_A, 0);
        link->setAttribute(u"ONCLICK", CZynBPassword::MakeHandler(enciphered, true).str());
    }
};

TEST_F(ProtectedPage, FoundWithItsKeyRecordAndRevisedForANewTarget) {
    CString path, key;
    // Here 0 means found and any other value means failure, unlike the bool functions of the
    // class.
    ASSERT_EQ(CZynBPassword::GetProtectedPathAndPassword(page, link, path, key), 0);
    EXPECT_EQ(path, dir / "site/secret/a.html");
    EXPECT_EQ(key, keyRecord);
    // Elements that are no protected link.
    EXPECT_NE(CZynBPassword::GetProtectedPathAndPassword(page, nth(doc.get(), EID_A, 1), path, key), 0);
    // The outputs held the first link's path and key, so this shows that a failed search clears
    // them.
    EXPECT_TRUE(path.IsEmpty() && key.IsEmpty());
    EXPECT_NE(CZynBPassword::GetProtectedPathAndPassword(page, nullptr, path, key), 0);

    // The link is revised for a page in another folder. The full path goes to the side file and
    // the relative one is enciphered into the handler, both with the link's existing key record.
    ASSERT_TRUE(CZynBPassword::ReviseLink(link, dir / "other/page.html", dir / "site/secret/a.html",
                                          u"../site/secret/a.html", keyRecord));
    const CString handler(link->getAttribute(u"ONCLICK"));
    CString first, enciphered, target;
    ASSERT_TRUE(CZynBPassword::GetTargetAndPasswordFromHtml(handler, first, enciphered));
    // SetUp made the handler with a semicolon in front; the revised one is written without it.
    EXPECT_NE(handler[0], u';');
    // The reader's password stays valid, because the key record with its salt was used again.
    EXPECT_TRUE(CZynBPassword::DecryptURL(enciphered, u"open sesame", target));
    EXPECT_EQ(target, u"../site/secret/a.html");
    // The new place's pair is in the side file, after the first.
    bool known = false;
    const CString side = CZynBPassword::SideFileFor(script, known);
    ASSERT_TRUE(known);
    std::vector<CZynBPassword::SideRecord> records;
    ASSERT_TRUE(CZynBPassword::ReadSideFile(side, records));
    // One record is from SetUp and the other from the revision. Both name the same target, so the
    // pair is appended and does not replace the first.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].first, dir / "site/secret/a.html");
    EXPECT_EQ(records[1].second, keyRecord);
    EXPECT_EQ(modeOf(side.toUtf8()), 0600u);
    EXPECT_EQ(dir.read(("product/work/__ZYN_Recycled/CheckPassword80.pwd")).find("open sesame"), std::string::npos);
}

TEST_F(ProtectedPage, RevisionRefusedWithoutTheLinksKey) {
    const CString before(link->getAttribute(u"ONCLICK"));
    // The password is the same, but the fresh salt gives a different key, which does not open the
    // link's present text.
    const CString otherKey = CZynBPassword::NewKeyRecord(u"open sesame");  // another salt
    EXPECT_FALSE(CZynBPassword::ReviseLink(link, page, u"", u"b.html", otherKey));
    // An empty new target is refused even with the right key. The plain password in the next call
    // is refused as well, because a key record is required there.
    EXPECT_FALSE(CZynBPassword::ReviseLink(link, page, u"", u"", keyRecord));
    EXPECT_FALSE(CZynBPassword::ReviseLink(link, page, u"", u"b.html", u"open sesame"));
    EXPECT_FALSE(CZynBPassword::ReviseLink(nth(doc.get(), EID_A, 1), page, u"", u"b.html", keyRecord));
    // A refused revision leaves the handler exactly as it was.
    EXPECT_EQ(CString(link->getAttribute(u"ONCLICK")), before);
}

TEST_F(ProtectedPage, MissingSideFileOrRecordFindsNothing) {
    CString path, key;
    bool known = false;
    const CString side = CZynBPassword::SideFileFor(script, known);
    // The side file now has the right path with a key from another password, so the record does
    // not open the link's text and nothing is found.
    ASSERT_TRUE(CZynBPassword::WriteSideFile(side, {{dir / "site/secret/a.html", CZynBPassword::NewKeyRecord(u"x")}}));
    EXPECT_NE(CZynBPassword::GetProtectedPathAndPassword(page, link, path, key), 0);
    // Next the script's entry is removed from the recycle database, so the lookup no longer leads
    // to a side file.
    ASSERT_TRUE(CZynRecycledDB::RemoveRecycled(script));
    EXPECT_NE(CZynBPassword::GetProtectedPathAndPassword(page, link, path, key), 0);
    EXPECT_TRUE(path.IsEmpty() && key.IsEmpty());
}

}  // namespace
