// SPDX-License-Identifier: GPL-3.0-or-later
// The service worker's version and list of files, filled into its source.
#include "web/site/Release.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Fixes the version at 1.2.3 and the two files, so that each test varies only the worker source.
site::Sources withWorker(std::string worker)
{
    site::Sources sources;
    sources.worker = std::move(worker);
    sources.version = "1.2.3";
    sources.files = {{"camouflage.jpg", "jpeg"}, {"icon.svg", "<svg/>"}};
    return sources;
}

TEST(Release, WorkerGetsVersionAndFiles)
{
    // The version becomes the version, a hyphen and the release; the file list is a JSON array
    // with "./" and index.html, then the style, manifest, wasm and script (all but the manifest
    // with ?v=release appended), then the files in their given order.
    EXPECT_EQ(site::workerFor(withWorker("const v = '@VERSION@';\nconst f = @FILES@;\n"), "0123456789ab"),
              "const v = '1.2.3-0123456789ab';\nconst f = [\"./\", \"index.html\", \"dmsconv.css?v=0123456789ab\", "
              "\"manifest.webmanifest\", \"dmsconv.wasm?v=0123456789ab\", \"page.js?v=0123456789ab\", "
              "\"camouflage.jpg\", \"icon.svg\"];\n");
}

TEST(Release, WorkerWithoutOrWithTwiceAPlaceFails)
{
    // Each placeholder must appear exactly once: a missing or repeated one throws.
    for (const char* worker : {"@FILES@", "@VERSION@", "@VERSION@ @VERSION@ @FILES@", "@VERSION@ @FILES@ @FILES@"})
        EXPECT_THROW(site::workerFor(withWorker(worker), "0123456789ab"), std::runtime_error) << worker;
}

TEST(Release, AnyFileChangesTheRelease)
{
    const site::Sources sources = withWorker("");
    const std::string release = site::releaseOf(sources, "page", "style", "manifest");
    // A release is 12 characters, and one byte more in a file or in the style text gives a
    // different one.
    EXPECT_EQ(release.size(), 12u);
    site::Sources changed = sources;
    changed.files.back().bytes += " ";
    EXPECT_NE(site::releaseOf(changed, "page", "style", "manifest"), release);
    EXPECT_NE(site::releaseOf(sources, "page", "style ", "manifest"), release);
}

} // namespace
