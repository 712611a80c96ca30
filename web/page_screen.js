// SPDX-License-Identifier: GPL-3.0-or-later
// The picture: the program's 640x480 frame drawn into the canvas as large
// as fits (at a whole-number scale where that fills the space), centred
// between black bars, one canvas pixel per device pixel so it stays sharp
// on high-density screens; full screen on request, with the pointer locked
// only there.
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

  // The size of the picture in device pixels: a whole number of them per
  // picture pixel where that fills the space (nine tenths of its width or
  // height), otherwise the largest size that fits, each device pixel taking
  // its colour from the nearest picture pixel. Either way only the picture's
  // own colours show, and all of it.
  function pictureSize(width, height) {
    var whole = Math.floor(Math.min(width / WIDTH, height / HEIGHT));
    if (whole >= 1 && (WIDTH * whole >= 0.9 * width || HEIGHT * whole >= 0.9 * height)) {
      return { width: WIDTH * whole, height: HEIGHT * whole, scale: whole };
    }
    var fit = Math.min(width / WIDTH, height / HEIGHT);
    var shownWidth = Math.max(1, Math.min(width, Math.round(WIDTH * fit)));
    var shownHeight = Math.max(1, Math.min(height, Math.round(HEIGHT * fit)));
    return { width: shownWidth, height: shownHeight, scale: shownWidth / WIDTH };
  }

  function draw() {
    var size = pictureSize(deviceWidth, deviceHeight);
    var x = Math.floor((deviceWidth - size.width) / 2);
    var y = Math.floor((deviceHeight - size.height) / 2);
    page.screen.scale = size.scale;
    page.screen.originX = x;
    page.screen.originY = y;
    page.screen.width = size.width;
    page.screen.height = size.height;
    context.imageSmoothingEnabled = false;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    if (shownFrame) context.drawImage(frame, x, y, size.width, size.height);
  }

  // The canvas gets exactly as many pixels as the screen has under it, and
  // sits on the device's pixel grid.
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

  // Without the browser's own count of device pixels: the picture's area is
  // moved down onto a pixel that is whole in CSS and device pixels alike
  // (under a header of any height), so no rounding puts it between two
  // device pixels, and the canvas takes the whole device pixels it holds.
  function measure() {
    var ratio = window.devicePixelRatio || 1;
    screen.style.marginTop = '';
    var area = screen.getBoundingClientRect();
    // The first whole CSS pixel at or below the header that is also a whole
    // device pixel (every other one at a ratio of 1.5, every fourth at 1.25).
    var cssTop = Math.ceil(area.top - 0.001);
    for (var k = cssTop; k < cssTop + 20; k++) {
      if (Math.abs(k * ratio - Math.round(k * ratio)) < 0.001) {
        cssTop = k;
        break;
      }
    }
    if (cssTop > area.top + 0.001) screen.style.marginTop = (cssTop - area.top) + 'px';
    area = screen.getBoundingClientRect();
    var top = Math.round(area.top * ratio);
    var width = Math.floor(area.width * ratio + 0.01);
    var height = Math.floor(area.bottom * ratio + 0.01) - top;
    canvas.style.width = (width / ratio) + 'px';
    canvas.style.height = (height / ratio) + 'px';
    resize(width, height);
  }

  // The browser's own count of device pixels is exact: the canvas fills its
  // area and gets that many pixels. One that disagrees with CSS pixels times
  // the ratio by more than a pixel (as under an emulated ratio) is not
  // taken.
  var exactCount = false;
  function measured(entry) {
    var exact = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    var box = entry.contentRect;
    var ratio = window.devicePixelRatio || 1;
    if (exact && Math.abs(exact.inlineSize - box.width * ratio) <= 1 &&
        Math.abs(exact.blockSize - box.height * ratio) <= 1) {
      exactCount = true;
      canvas.style.width = canvas.style.height = screen.style.marginTop = '';
      resize(exact.inlineSize, exact.blockSize);
    } else {
      exactCount = false;
      measure();
    }
  }
  page.measureScreen = function () {
    if (!exactCount) measure();
  };

  if (typeof ResizeObserver === 'function') {
    var observer = new ResizeObserver(function (entries) { measured(entries[entries.length - 1]); });
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (e) {
      observer.observe(canvas);
    }
    // A canvas of a size of its own does not follow its area (the header
    // wrapping onto more rows, the keys shown).
    new ResizeObserver(function () { page.measureScreen(); }).observe(screen);
  }
  window.addEventListener('resize', page.measureScreen);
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
