// The page's service worker. It keeps exactly the page's files of one build (`vornikBuild`, put in
// front of this file by the build: its version and file list) so the page plays offline after one
// visit, and it serves them with the two headers that make the page cross-origin isolated, which
// its threads need and which many hosts cannot send. A new build's worker fetches the new files
// beside the old ones; it takes over when the page asks (before a load starts the game) or when
// no page of the old build is open, and then drops the old files.
const cacheName = `vornik-${vornikBuild.version}`;
const scope = new URL(self.registration.scope);
const pageFiles = new Set(vornikBuild.files);

// A response's headers for a body the browser has decoded already: what the host said of its
// encoding and length no longer holds.
const decodedHeaders = (response) => {
  const headers = new Headers(response.headers);
  headers.delete('Content-Encoding');
  headers.delete('Content-Length');
  return headers;
};

const isolated = (response) => {
  if (response.type !== 'basic' && response.type !== 'default') return response;
  const headers = decodedHeaders(response);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, { status: response.status, statusText: response.statusText,
                                       headers });
};

// The name of one of the page's files for an address of this site, or null; the folder's own
// address is the page.
const pageFile = (url) => {
  if (!url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || vornikBuild.files[0];
  return pageFiles.has(name) ? name : null;
};

const tellPages = async (message) => {
  for (const client of await self.clients.matchAll({ type: 'window', includeUncontrolled: true })) {
    client.postMessage(message);
  }
};

// Every file of the build, fetched past the browser's HTTP cache, with the progress told to the
// page that waits for it; the cache takes them only all together.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const total = Object.values(vornikBuild.sizes).reduce((a, b) => a + b, 0);
    let loaded = 0;
    const answers = await Promise.all(vornikBuild.files.map(async (name) => {
      const response = await fetch(new Request(name, { cache: 'reload' }));
      if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        if (name in vornikBuild.sizes) {  // all but the small files that carry vornikBuild
          loaded += value.length;
          tellPages({ vornik: 'progress', loaded, total });
        }
      }
      return [name, new Response(new Blob(chunks), { status: response.status,
                                                     statusText: response.statusText,
                                                     headers: decodedHeaders(response) })];
    }));
    const cache = await caches.open(cacheName);
    await Promise.all(answers.map(([name, response]) => cache.put(name, response)));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('vornik-') && name !== cacheName) await caches.delete(name);
    }
  })());
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.vornik === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin) return;
  const name = pageFile(url);
  event.respondWith((async () => {
    if (name) {
      const cache = await caches.open(cacheName);
      const kept = await cache.match(name);
      if (kept) return isolated(kept);
    }
    return isolated(await fetch(request));
  })());
});
