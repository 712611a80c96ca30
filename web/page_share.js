// SPDX-License-Identifier: GPL-3.0-or-later
// Melodies sent as links: "Condividi" makes a link to this page that holds
// the melody on the screen (#ctv=<its score file in base64url, no
// padding>&nome=<NAME>) and copies it; a page opened by such a link starts
// on that melody as "cantova NAME.CTV" starts on the desktop, with nothing
// stored until it is saved. A link that does not decode hands the editor
// its text, which it refuses as it refuses any damaged score.
'use strict';

(function (page) {
  var button = document.getElementById('share');
  var field = document.getElementById('share-link');

  function toBase64Url(bytes) {
    var binary = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    var binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // A DOS name (eight letters, digits or _ at most, in capitals); MELODIA
  // for one that is none.
  function dosName(text) {
    var name = String(text || '').toUpperCase();
    return /^[A-Z0-9_]{1,8}$/.test(name) ? name : 'MELODIA';
  }

  page.shareLink = function (bytes, name) {
    return location.href.split('#')[0] + '#ctv=' + toBase64Url(bytes) + '&nome=' + encodeURIComponent(dosName(name));
  };

  // The melody the page's address carries, or null: {name, bytes}.
  page.sharedScore = function () {
    var match = /^#ctv=([^&]*)&nome=([^&]*)$/.exec(location.hash);
    if (!match) return null;
    var name;
    try {
      name = dosName(decodeURIComponent(match[2]));
    } catch (e) {
      name = 'MELODIA';
    }
    var bytes;
    try {
      bytes = fromBase64Url(match[1]);
    } catch (e) {
      bytes = new TextEncoder().encode(match[1]);
    }
    return { name: name, bytes: bytes };
  };

  button.addEventListener('click', function () {
    button.blur();
    var shown = page.screenScore();
    var link = page.shareLink(shown.bytes, shown.name.replace(/\.CTV$/, ''));
    field.value = link;
    field.hidden = false;
    field.select();
    var copied = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(link)
      : Promise.reject(new Error('no clipboard'));
    copied.then(function () {
      page.say('Link di ' + shown.name + ' copiato');
    }, function () {
      page.say('Link di ' + shown.name + ': copialo dal campo');
    });
  });
})(cantovaPage);
