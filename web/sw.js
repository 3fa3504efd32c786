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
//  - only this copy of the site's caches are touched: their names start
//    with the worker's scope, so a second copy of the site under another
//    path of the same origin keeps its own.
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

self.addEventListener('install', (event) => {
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
  if (request.mode === 'navigate') {
    // A new page load: this release, whole.
    event.respondWith(answer(request, kCache));
    event.waitUntil(forgetClosed());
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
