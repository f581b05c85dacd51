// The page's worker: every file of one build in one cache, so that after the first visit the
// game starts with no network. The build writes its id and its files' hashes in here; a new
// build is a new worker, which fills its own cache complete before it may take over, and the
// old caches go only once no page of theirs is open, so a page never gets two builds' files.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;  // name -> SHA-256 of its bytes
const CACHE = 'pelmaxo-' + BUILD;
const scope = new URL(self.registration.scope);

const hex = (buffer) =>
  Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Each file is checked against this build's hash: one fetched in the middle of a deploy,
    // or an old copy from the HTTP cache, fails the install, which is tried again next visit.
    const files = await Promise.all(Object.entries(FILES).map(async ([name, hash]) => {
      const response = await fetch(new URL(name, scope), { cache: 'no-cache' });
      if (!response.ok) throw new Error(`pelmaxo: ${name}: ${response.status}`);
      const body = await response.arrayBuffer();
      if (hex(await crypto.subtle.digest('SHA-256', body)) !== hash)
        throw new Error(`pelmaxo: ${name} is not of build ${BUILD}`);
      return [name, new Response(body, { headers: response.headers })];
    }));
    const cache = await caches.open(CACHE);
    try {
      for (const [name, response] of files) await cache.put(new URL(name, scope), response);
    } catch (err) {
      await caches.delete(CACHE);  // never half a build
      throw err;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('pelmaxo-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== scope.origin ||
      !url.pathname.startsWith(scope.pathname))
    return;
  // The page's address carries its options in the query: every address of a file is that file.
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!(name in FILES)) return;
  event.respondWith((async () => {
    const hit = await (await caches.open(CACHE)).match(new URL(name, scope));
    return hit || fetch(event.request);
  })());
});
