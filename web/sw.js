'use strict';
// The page's offline copy: every file of the build is cached on the first visit and served from
// the cache first; a new build (another BUILD_ID) replaces the old cache as a whole.
const BUILD_ID = '@LANTERN_WEB_BUILD_ID@';
const CACHE = 'lantern-letters-' + BUILD_ID;
const FILES = ['./', 'index.html', 'lantern-letters.js', 'lantern-letters.wasm', 'lantern-letters.data',
               'manifest.webmanifest', 'icon-256.png', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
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
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
