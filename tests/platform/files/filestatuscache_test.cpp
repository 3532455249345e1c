/*
 * Tests what file-status questions answer while a cache is current. The query functions take no
 * cache argument: a ZynFileStatusCacheScope or ZynFileStatusCacheRun makes one current for its
 * lifetime, and scopes can nest, the inner hiding the outer. Answers are then remembered, except
 * that changes made through the library must show at once. TempFolder and std::filesystem write
 * around the library, which lets a test tell a remembered answer from a fresh one.
 */
#include "TempFolder.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"
#include "platform/files/ZynTempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

using zyntest::TempFolder;

TEST(FileStatusCache, AnswersEachPathFromItsFirstLookWhileCurrent) {
    TempFolder dir;
    const CString page = dir.write("page.html", "<p>");
    {
        ZynFileStatusCacheRun run;
        EXPECT_TRUE(zynIsRegularFile(page.GetString()));
        // A "no" is remembered as well: this file is written below, and the cache must go on
        // denying it.
        EXPECT_FALSE(zynIsRegularFile((dir / "later.html").GetString()));
        EXPECT_TRUE(zynFolderHasName(dir.path(), u"page.html"));
        // Changed behind the library's back: the cache keeps its first answers.
        std::filesystem::remove(dir.native("page.html"));
        dir.write("later.html", "<p>");
        EXPECT_TRUE(zynIsRegularFile(page.GetString()));
        EXPECT_FALSE(zynIsRegularFile((dir / "later.html").GetString()));
        EXPECT_TRUE(zynFolderHasName(dir.path(), u"page.html"));
        // This name was not asked for before, yet the answer is the old one: the question about
        // page.html already fixed the folder's whole list of names.
        EXPECT_FALSE(zynFolderHasName(dir.path(), u"later.html"));
    }
    // Without a cache every question goes to the disk.
    EXPECT_FALSE(zynIsRegularFile(page.GetString()));
    EXPECT_TRUE(zynIsRegularFile((dir / "later.html").GetString()));
    EXPECT_TRUE(zynFolderHasName(dir.path(), u"later.html"));
}

TEST(FileStatusCache, FolderNamesAreSpeltExactly) {
    TempFolder dir;
    dir.write("Page.html", "<p>");
    dir.write("Sub/a.txt", "a");
    // A name whose bytes are not UTF-8 is found as the library's strings spell it.
    dir.write("z\xff.html", "<p>");
    // The byte 0xFF cannot occur in UTF-8, so the expected spelling comes from the library's own
    // conversion. The replacement character U+FFFD must not match in its place.
    const CString byteName = zynFromNativePath("z\xff.html");
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "uncached");
        ZynFileStatusCache cache;
        // Left empty in the uncached pass, so the same checks run against the disk. Declared after
        // the cache, it is destroyed first and never outlives what it points to.
        std::optional<ZynFileStatusCacheScope> scope;
        if (cached) scope.emplace(cache);
        EXPECT_TRUE(zynFolderHasName(dir.path(), u"Page.html"));
        EXPECT_TRUE(zynFolderHasName(dir.path(), u"Sub"));
        EXPECT_FALSE(zynFolderHasName(dir.path(), u"page.html"));
        // Joined to the folder, these three would name something that exists, so the answer has to
        // come from the folder's entries and not from a status call on the path.
        EXPECT_FALSE(zynFolderHasName(dir.path(), u"."));
        EXPECT_FALSE(zynFolderHasName(dir.path(), u".."));
        EXPECT_FALSE(zynFolderHasName(dir.path(), u""));
        EXPECT_FALSE(zynFolderHasName(dir / "missing", u"a.txt"));
        EXPECT_TRUE(zynFolderHasName(dir / "Sub", u"a.txt"));
        EXPECT_TRUE(zynFolderHasName(dir.path(), byteName.str()));
        EXPECT_FALSE(zynFolderHasName(dir.path(), u"z\uFFFD.html"));
    }
}

// Every way the files library changes the disk is seen by a cache current at the time, and
// by one it hides (an outer rewrite around an inner check).
TEST(FileStatusCache, WhatTheLibraryWritesIsSeenAtOnce) {
    // The flag gone is also the expected answer before the change: a path to be removed exists at
    // first, one to be made does not. For "delete", old.gif gives true before and false after; for
    // "copy", copy.gif gives false, then true.
    struct Case {
        const char* name;
        const char* path;  // made (or removed, with `gone`) by `change`
        bool gone;
        std::function<void(const TempFolder&)> change;
    };
    const Case cases[] = {
        {"atomic write", "new.html", false,
         [](const TempFolder& d) { zynWriteFileAtomic((d / "new.html").GetString(), "x", 1); }},
        {"copy", "copy.gif", false,
         [](const TempFolder& d) { ZynCopyFile((d / "old.gif").GetString(), (d / "copy.gif").GetString(), 1, 0); }},
        {"folder path", "made/deeper", false,
         [](const TempFolder& d) { createFolderPath((d / "made/deeper").GetString()); }},
        {"delete", "old.gif", true, [](const TempFolder& d) { zynDeleteFile((d / "old.gif").GetString()); }},
        {"unique file", "only.txt", false,
         [](const TempFolder& d) { ZynTempFile::reserveUniquePath(u"only.txt", d.path(), CString(), false); }},
        {"write run", "run.html", false,
         [](const TempFolder& d) {
             ZynFileRun run;
             {
                 ZynFileRunScope scope(run);
                 zynWriteFileAtomic((d / "run.html").GetString(), "x", 1);
             }
             // The write inside the scope stays pending, so the commit is the step that must make
             // the caches forget their answers.
             run.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.write("old.gif", "GIF");
        const CString path = dir / c.path;
        const std::u16string name = std::filesystem::path(c.path).filename().u16string();
        // For "made/deeper" this is "made", which does not exist yet, so what was remembered about
        // a missing folder has to be dropped too.
        const CString folder = CString::fromUtf8(std::filesystem::path(path.toUtf8()).parent_path().string());
        ZynFileStatusCache outer;
        ZynFileStatusCacheScope outerScope(outer);
        // Puts the old answers into the outer cache before the inner one hides it; without this
        // the last two checks would prove nothing.
        EXPECT_EQ(zyn_stat(path.GetString(), nullptr), c.gone);
        EXPECT_EQ(zynFolderHasName(folder, name), c.gone);
        {
            ZynFileStatusCacheRun inner;
            EXPECT_EQ(zyn_stat(path.GetString(), nullptr), c.gone);
            c.change(dir);
            // Asked while the inner cache is still current, so its own answer from just before the
            // change must be gone.
            EXPECT_NE(zyn_stat(path.GetString(), nullptr), c.gone);
            EXPECT_NE(zynFolderHasName(folder, name), c.gone);
        }
        // The outer cache is current again. It was hidden during the change and still must not
        // repeat what it learned earlier.
        EXPECT_NE(zyn_stat(path.GetString(), nullptr), c.gone);
        EXPECT_NE(zynFolderHasName(folder, name), c.gone);
    }
}

// A run's cache is current only while a check runs; what the library writes between two
// checks is seen by the next.
TEST(FileStatusCache, WritesBetweenItsScopesAreSeen) {
    TempFolder dir;
    ZynFileStatusCache runCache;
    {
        ZynFileStatusCacheScope scope(runCache);
        EXPECT_FALSE(zynIsRegularFile((dir / "between.html").GetString()));
        EXPECT_FALSE(zynFolderHasName(dir.path(), u"between.html"));
    }
    // No scope is open here, so runCache is not current when the write happens, though it still
    // lives and has recorded both names as absent.
    ASSERT_TRUE(zynWriteFileAtomic((dir / "between.html").GetString(), "x", 1));
    // Makes the same cache object current a second time; a new object would pass without testing
    // anything.
    ZynFileStatusCacheScope scope(runCache);
    EXPECT_TRUE(zynIsRegularFile((dir / "between.html").GetString()));
    EXPECT_TRUE(zynFolderHasName(dir.path(), u"between.html"));
}
