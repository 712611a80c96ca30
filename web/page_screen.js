// SPDX-License-Identifier: GPL-3.0-or-later
// The picture: the program's 640x480 frame drawn into the canvas at the
// largest whole-number scale that fits, centred between black bars, one
// canvas pixel per device pixel so it stays sharp on high-density screens;
// full screen on request, with the pointer locked only there.
'use strict';

(function (page) {
  var WIDTH = 640;
  var HEIGHT = 480;
  var screen = document.getElementById('screen');
  var canvas = document.getElementById('picture');
  var context = canvas.getContext('2d', { alpha: false });
  var frame = document.createElement('canvas');
  frame.width = WIDTH;
  frame.height = HEIGHT;
  var frameContext = frame.getContext('2d');
  var shownFrame = false;
  var deviceWidth = 0;
  var deviceHeight = 0;

  page.screen = { canvas: canvas, scale: 1, originX: 0, originY: 0 };

  function draw() {
    var scale = Math.max(1, Math.min(Math.floor(deviceWidth / WIDTH), Math.floor(deviceHeight / HEIGHT)));
    var x = Math.max(0, Math.floor((deviceWidth - WIDTH * scale) / 2));
    var y = Math.max(0, Math.floor((deviceHeight - HEIGHT * scale) / 2));
    page.screen.scale = scale;
    page.screen.originX = x;
    page.screen.originY = y;
    context.imageSmoothingEnabled = false;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    if (shownFrame) context.drawImage(frame, x, y, WIDTH * scale, HEIGHT * scale);
  }

  // The canvas gets exactly as many pixels as the screen has under it.
  function resize(width, height) {
    width = Math.max(1, Math.round(width));
    height = Math.max(1, Math.round(height));
    if (width === deviceWidth && height === deviceHeight) return;
    deviceWidth = width;
    deviceHeight = height;
    canvas.width = width;
    canvas.height = height;
    draw();
  }

  function measure() {
    var box = canvas.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    resize(box.width * ratio, box.height * ratio);
  }

  // The browser's own count of device pixels is exact where CSS pixels
  // times the ratio fall between two; one that disagrees by more than a
  // pixel (as under an emulated ratio) is not taken.
  if (typeof ResizeObserver === 'function') {
    var observer = new ResizeObserver(function (entries) {
      var entry = entries[entries.length - 1];
      var exact = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      var box = canvas.getBoundingClientRect();
      var ratio = window.devicePixelRatio || 1;
      if (exact && Math.abs(exact.inlineSize - box.width * ratio) <= 1 &&
          Math.abs(exact.blockSize - box.height * ratio) <= 1) {
        resize(exact.inlineSize, exact.blockSize);
      } else {
        measure();
      }
    });
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (e) {
      observer.observe(canvas);
    }
  }
  window.addEventListener('resize', measure);
  measure();

  // From the program: WIDTH * HEIGHT RGBA pixels.
  page.showFrame = function (pixels) {
    frameContext.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
    shownFrame = true;
    draw();
    // For measurements: how many frames, and when the first and the last
    // reached the canvas.
    page.framesShown = (page.framesShown || 0) + 1;
    page.lastFrameAt = performance.now();
    if (page.firstFrameAt === undefined) page.firstFrameAt = page.lastFrameAt;
  };

  // Picture pixels per CSS pixel of pointer motion.
  page.picturePixelsPerCssPixel = function () {
    return (window.devicePixelRatio || 1) / page.screen.scale;
  };

  page.fullscreen = function () {
    return document.fullscreenElement === screen;
  };

  page.toggleFullscreen = function () {
    if (page.fullscreen()) {
      document.exitFullscreen();
    } else if (screen.requestFullscreen) {
      screen.requestFullscreen().catch(function () {});
    }
  };

  // In full screen the pointer belongs to the program; on the page it stays
  // the user's.
  document.addEventListener('fullscreenchange', function () {
    if (page.fullscreen()) {
      if (canvas.requestPointerLock) canvas.requestPointerLock();
    } else if (document.pointerLockElement === canvas) {
      document.exitPointerLock();
    }
    if (page.pointerEntered) page.pointerEntered();
    measure();
  });
})(cantovaPage);
