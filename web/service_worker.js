// SPDX-License-Identifier: GPL-3.0-or-later
// The page offline: every file of the site (the page, the editor with its
// example melodies inside, each converter's .js and .wasm, the manifest and
// the icons) is kept in the browser's cache on the first visit, and served
// from there, so after one visit everything works with no server. The
// build writes the list and a version that changes with any file.
'use strict';

var VERSION = '@CANTOVA_SITE_VERSION@';
var FILES = [@CANTOVA_SITE_FILES@];
var CACHE = 'cantova-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (name) { return new Request(name, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('cantova-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The site's own files from the cache (the page's address as its
// index.html, whatever follows it after ? or #), the rest from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope);
  var name = url.pathname.indexOf(scope.pathname) === 0 ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '') name = 'index.html';
  if (name === null || FILES.indexOf(name) < 0) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (kept) {
      return kept || fetch(request);
    });
  }));
});
