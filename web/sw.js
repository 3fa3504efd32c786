// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the site working offline and brings each release to a returning
// visitor whole (docs/ARCHITECTURE.md, "How a release reaches a visitor"):
//
//  - install caches every file of the release, fetched past the browser's
//    HTTP cache, under a cache of its own, and takes over at once (the page
//    names its style sheet, module and page.js with the release, so that
//    no other cache of the browser's answers them for another release);
//  - a page load is answered from one cache from its first request to its
//    last: a page that was open when this worker took over keeps the cache
//    it was loaded from (or the network, if it was loaded from there), every
//    later page gets this worker's;
//  - where the browser takes routes (Chromium), a page load and the files
//    whose addresses name this release are read from this worker's cache
//    by the browser itself, without starting the worker or running its
//    script: a returning visitor's load waits for neither;
//  - only this copy of the site's caches are touched: their names start
//    with the worker's scope, so a second copy of the site under another
//    path of the same origin keeps its own. The one cache of the releases
//    before scoped names is deleted once it is known to be this copy's.
//
// make-page fills in the version and the list of files (web/site/Release.cpp).
'use strict';

const kPrefix = `dmsconv ${self.registration.scope} `;
const kCache = kPrefix + '@VERSION@';
const kFiles = @FILES@;

// The pages that were open when this worker took over: client id to the
// name of the cache their load came from, or null for the network. Held
// until they close; a worker stopped while idle forgets them, by when they
// have long finished loading.
const earlier = new Map();
let tidied = false;

// Where this release's addresses can be answered without the script: a
// new page load is this release whole, and so is every address that names
// the release (`?v=`), whichever page asks for it. A page open before this
// worker took over asks for its own release's addresses, which these
// routes do not match, so the fetch handler below answers them. (A miss in
// the cache goes to the network, as the handler's does.)
function routes() {
  const source = { cacheName: kCache };
  const rules = [{ condition: { requestMode: 'navigate' }, source }];
  for (const file of kFiles) {
    const address = new URL(file, self.registration.scope);
    if (address.search)
      rules.push({ condition: { urlPattern: { pathname: address.pathname, search: address.search.slice(1) } }, source });
  }
  return rules;
}

self.addEventListener('install', (event) => {
  if (typeof event.addRoutes === 'function')
    event.waitUntil(event.addRoutes(routes()));
  event.waitUntil((async () => {
    try {
      const cache = await caches.open(kCache);
      // Past the HTTP cache: a host may let it keep the last release's
      // files for minutes or hours, and addAll would take them from there.
      await cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' })));
    } catch (error) {
      // No cache of a release that is not whole; the next visit tries again.
      await caches.delete(kCache);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // The newest older cache is the one the worker before this one answered
    // from: its pages (now this worker's) keep it; pages that no worker
    // controlled came from the network.
    const older = await olderCaches();
    const previous = older.length > 0 ? older[older.length - 1] : null;
    const fromCache = new Set((await self.clients.matchAll({ type: 'all' })).map((client) => client.id));
    for (const client of await self.clients.matchAll({ type: 'all', includeUncontrolled: true }))
      earlier.set(client.id, fromCache.has(client.id) ? previous : null);
    await deleteUnused(older);
    await deleteUnscoped();
    await self.clients.claim();
  })());
});

// The answer from cache `name`, or from the network where it has none.
async function answer(request, name) {
  return (await caches.match(request, { cacheName: name })) || fetch(request);
}

// This copy of the site's caches made before this worker's, oldest first.
// (Caches are listed in the order they were made; one made after this
// worker's belongs to a newer release, whose worker may be installing.)
async function olderCaches() {
  const names = (await caches.keys()).filter((name) => name.startsWith(kPrefix));
  return names.slice(0, Math.max(0, names.indexOf(kCache)));
}

// Deletes the older caches that no earlier page still uses.
async function deleteUnused(older) {
  const kept = [...earlier.values()];
  await Promise.all(older.filter((name) => !kept.includes(name)).map((name) => caches.delete(name)));
}

// The releases before scoped cache names kept one cache per origin, named
// `dmsconv-VERSION`, whichever copy of the site made it. Such a cache is this
// copy's when it holds this copy's own address (every release cached `./`);
// another copy's is left to that copy's next worker.
async function deleteUnscoped() {
  for (const name of await caches.keys()) {
    if (name.startsWith('dmsconv-') && await (await caches.open(name)).match(self.registration.scope))
      await caches.delete(name);
  }
}

// Forgets the earlier pages that have closed, and the caches only they used.
async function forgetClosed() {
  for (const id of [...earlier.keys()]) {
    if (!(await self.clients.get(id)))
      earlier.delete(id);
  }
  await deleteUnused(await olderCaches());
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET')
    return;
  // Closed pages are forgotten here, where routes answer page loads and
  // this handler sees only a page's later requests: once in the worker's
  // life (an older cache may outlive a stopped worker's memory of its
  // pages), and while earlier pages are held.
  if (!tidied || earlier.size > 0) {
    tidied = true;
    event.waitUntil(forgetClosed());
  }
  if (request.mode === 'navigate') {
    // A new page load: this release, whole.
    event.respondWith(answer(request, kCache));
    return;
  }
  if (!earlier.has(event.clientId)) {
    event.respondWith(answer(request, kCache));
    return;
  }
  const name = earlier.get(event.clientId);
  if (name !== null)
    event.respondWith(answer(request, name));
  // else: the page came from the network, and so does the rest of it
});
