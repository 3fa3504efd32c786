// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the site working offline: at install it caches every file of the
// site under a cache named after the build's version, at activate it deletes
// the caches of other versions, and it answers from the cache first.
// web/make-site.py fills in the version and the list of files.
'use strict';

const kCache = 'dmsconv-@VERSION@';
const kFiles = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('dmsconv-') && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((cached) => cached || fetch(event.request)));
});
