'use strict';
// The page's offline copy. The first visit caches every file of this build; from then on they
// come from the cache, with or without a network. A new build (another BUILD_ID: a hash of the
// program, its data and the page's own files) installs a fresh cache beside the old one and
// deletes the old one once it has taken over, so a page never mixes the files of two builds.
const BUILD_ID = '@LANTERN_WEB_BUILD_ID@';
const CACHE = 'lantern-letters-' + BUILD_ID;
const FILES = ['./', 'lantern-letters.js', 'lantern-letters.wasm', 'lantern-letters.data',
               'manifest.webmanifest', 'icon-256.png', 'icon-512.png', 'icon.svg'];

self.addEventListener('install', (event) => {
  // Each file checked with the server ('no-cache'): one the browser kept from the last build must
  // not join this one, while the copy the page has just downloaded is taken as it is (304).
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('lantern-letters-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // Only the page's own files; the configuration server and anything else go to the network.
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // Any address of the page itself (index.html, ?start=…) is the cached page.
  const key = request.mode === 'navigate' || /\/(index\.html)?$/.test(url.pathname) ? './' : request;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
