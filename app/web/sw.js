// Keeps the whole site in one cache per build, so the game plays offline after its first visit
// and a page never mixes the files of two builds: every file comes from the cache of the build
// that installed this worker, and a new build's worker takes over only once it holds all of its
// own files, then drops every older cache.
'use strict';

// The build writes a hash of the site's files here.
const BUILD = '__BUILD__';
const CACHE = `mergelane-${BUILD}`;
const CACHE_PREFIX = 'mergelane-';

const SITE = [
  'index.html',
  'shell.js',
  'mergelane.js',
  'mergelane.wasm',
  'mergelane.data',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
  'icon-maskable-512.png',
  'apple-touch-icon.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) =>
      // Past the browser's HTTP cache, which may still hold an older build's copy of a file.
      cache.addAll(SITE.map((path) => new Request(path, { cache: 'no-cache' })))
    )
  );
});

// The page asks a waiting worker to take over only as it starts, before it loads the game.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
            .map((name) => caches.delete(name))
        )
      )
      .then(() => self.clients.claim())
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope).pathname;
  const isPage =
    request.mode === 'navigate' &&
    (url.pathname === scope || url.pathname === `${scope}index.html`);
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      // The page itself, whatever its query (?seed=, ?phone=), is the cached index.html.
      const cached = isPage
        ? await cache.match('index.html')
        : await cache.match(request, { ignoreSearch: true });
      return cached || fetch(request);
    })
  );
});
