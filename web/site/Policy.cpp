// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Policy.h"

#include "web/site/Encoding.h"
#include "web/site/Sha256.h"

namespace site {

namespace {
// Neither page is the base of other addresses nor sends a form.
constexpr std::string_view kNoBaseNoForm = "base-uri 'none'; form-action 'none'";
} // namespace

// The quotes belong to the source expression, and the hash covers the text exactly as it sits
// between its tags, so any change to an inline text, even of whitespace, changes its hash.
std::string sourceHash(std::string_view text) { return "'sha256-" + base64(asBytes(sha256(text))) + "'"; }

std::string sitePolicy(std::string_view loader)
{
    // An empty loader adds neither a token nor a second space, so sitePolicy("") gives
    // "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; base-uri ...".
    return "default-src 'self'; script-src 'self' " + (loader.empty() ? "" : std::string(loader) + " ")
        + "'wasm-unsafe-eval'; " + std::string(kNoBaseNoForm);
}

std::string singleFilePolicy(std::string_view loader, std::string_view wiring, std::string_view style,
                             std::string_view pictures)
{
    // The four texts must be byte for byte those written inline in the page, or the browser
    // refuses the part whose hash differs.
    return "default-src 'none'; script-src " + sourceHash(loader) + " " + sourceHash(wiring)
        + " 'wasm-unsafe-eval'; style-src " + sourceHash(style) + " " + sourceHash(pictures)
        + "; img-src data:; " + std::string(kNoBaseNoForm);
}

} // namespace site
