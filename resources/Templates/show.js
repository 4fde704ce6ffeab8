// The page's side of the program's calls: the object H, the clock that poses
// the playing title, and the gallery of every template.
'use strict';

var Page = (function () {
  var byId = {};
  TEMPLATES.forEach(function (row) { byId[row.id] = row; });

  /** The words object with its keys in capitals; anything else is no words. */
  function wordMap(words) {
    var out = {};
    if (words && typeof words === 'object')
      for (var k in words)
        if (Object.prototype.hasOwnProperty.call(words, k) && words[k] != null)
          out[String(k).toUpperCase()] = String(words[k]);
    return out;
  }

  function num(v, fallback) { v = Number(v); return isFinite(v) ? v : fallback; }

  // The size the titles are laid out at, in CSS pixels, as the program last
  // said it (H.size). The viewport is no guide: rendering smaller, the
  // program sets the view's pixels and its zoom one after the other, and in
  // between the viewport is half or twice this size for a moment.
  var layout = { w: Math.max(1, window.innerWidth), h: Math.max(1, window.innerHeight) };

  /** Builds a template into the host element, sized w x h pixels. */
  function mount(host, row, words, w, h, samples) {
    var scale = Math.min(w / 1920, h / 1080);
    var fw = w / scale, fh = h / scale;
    var frame = P.div(host, 'frame', null, { width: fw + 'px', height: fh + 'px', transform: 'scale(' + scale + ')' });
    var title = P.div(frame, 'title');
    var map = wordMap(words);
    var anims = [];
    var c = {
      W: fw, H: fh, root: title, row: row, hold: row.still, total: row.length, samples: !!samples,
      word: function (code) {
        var v = map[code];
        if ((v == null || v === '') && samples) v = P.SAMPLE[code] || '';
        return v == null ? '' : v;
      },
      lines: function (code) {
        return c.word(code).split(/\r?\n/).map(function (s) { return s.trim(); }).filter(Boolean);
      },
      on: function (f) { if (typeof f === 'function') anims.push(f); return f; }
    };
    var design = Designs.get(row.id);
    design(c);
    K.fitAll(title);
    return {
      frame: frame, title: title, row: row, scale: scale,
      pose: function (t) { for (var i = 0; i < anims.length; ++i) anims[i](t); },
      remove: function () { if (frame.parentNode) frame.parentNode.removeChild(frame); }
    };
  }

  // ---- The title on the stage -------------------------------------------

  var stage = document.getElementById('stage');
  var cur = null;      // { m, start, hold, total, motion, still, fadeAt }
  var place = { size: 1, x: 0, y: 0 };
  var ticking = false;

  function now() { return performance.now() / 1000; }

  function clearStage() {
    if (cur) cur.m.remove();
    cur = null;
    stage.textContent = '';
    stage.style.opacity = '';
  }

  function applyPlace() {
    if (!cur) return;
    var x = place.x * cur.m.frame.offsetWidth, y = place.y * cur.m.frame.offsetHeight;
    cur.m.title.style.transform = 'translate(' + x + 'px,' + y + 'px) scale(' + place.size + ')';
  }

  /** The template's own time at a clock time, by its motion. */
  function timeAt(clock) {
    var t = clock - cur.start;
    if (cur.still) return cur.hold;
    if (cur.motion === 'still') return Math.min(t, cur.hold);
    if (cur.motion === 'alive') return t;
    return cur.total > 0 ? t % cur.total : t;
  }

  /** Poses the stage's title at template time t; the exit of a repeating
      title and a fade are opacity of the whole frame. */
  function render(clock) {
    if (!cur) return;
    var t = timeAt(clock);
    cur.m.pose(t);
    var o = 1;
    if (!cur.still && cur.motion === 'repeat' && cur.total > 0)
      o = 1 - P.pr(t, cur.total - 0.3, 0.3);
    if (cur.fadeAt != null) {
      var f = P.pr(clock, cur.fadeAt, 0.45);
      o *= 1 - f;
      if (f >= 1) { clearStage(); return; }
    }
    var op = o.toFixed(3);
    if (cur.m.frame._op !== op) { cur.m.frame.style.opacity = op; cur.m.frame._op = op; }
  }

  /** Whether time still changes the picture: a title on its way in, out
      or round again, a fade, a gallery tile under the mouse. */
  function moving(clock) {
    if (Gallery.animating()) return true;
    if (!cur) return false;
    if (cur.fadeAt != null) return true;
    if (cur.still) return false;
    return !(cur.motion === 'still' && clock - cur.start > cur.hold);
  }

  // The program poses the page before each picture it takes (frame); from
  // then on the page's own animation frames are not needed.
  var driven = false;

  function frame() {
    driven = true;
    var clock = now();
    if (cur) render(clock);
    Gallery.tick(clock);
    // 1: a title moves, and the program may render it smaller while it does;
    // 2: only a gallery tile plays, and the gallery stays at full size, so
    // that no tile moves away from under the pointer.
    if (!moving(clock)) return 0;
    return Gallery.animating() ? 2 : 1;
  }

  function schedule() {
    if (ticking || driven) return;
    ticking = true;
    function step() {
      ticking = false;
      var animated = moving(now());
      if (cur) render(now());
      Gallery.tick(now());
      if (animated) schedule();
    }
    requestAnimationFrame(step);
  }

  function start(id, words, hold, size, x, y, motion, total, still) {
    clearStage();
    Gallery.hide();
    var row = byId[Math.trunc(num(id, 0))];
    place = { size: num(size, 1) > 0 ? num(size, 1) : 1, x: num(x, 0), y: num(y, 0) };
    if (!row) return;
    var m = mount(stage, row, words, layout.w, layout.h, false);
    cur = {
      m: m, start: now(), still: still,
      hold: num(hold, row.still) > 0 ? num(hold, row.still) : row.still,
      total: num(total, row.length) > 0 ? num(total, row.length) : row.length,
      motion: motion === 'alive' || motion === 'still' ? motion : 'repeat', fadeAt: null
    };
    applyPlace();
    render(now());
    schedule();
  }

  var H = {
    play: function (id, words, hold, size, x, y, motion, total) { start(id, words, hold, size, x, y, motion, total, false); },
    still: function (id, words, hold, size, x, y) { start(id, words, hold, size, x, y, 'still', 0, true); },
    move: function (size, x, y) {
      place = { size: num(size, 1) > 0 ? num(size, 1) : 1, x: num(x, 0), y: num(y, 0) };
      applyPlace();
    },
    box: function () {
      var r = cur ? P.inkBox(cur.m.title) : null;
      var w = layout.w, h = layout.h;
      if (!r) return JSON.stringify({ x: 0, y: 0, w: 0, h: 0 });
      // Only what lies on the layer counts (a crawl runs far beyond it).
      var x0 = Math.max(0, r.x), y0 = Math.max(0, r.y), x1 = Math.min(w, r.x + r.w), y1 = Math.min(h, r.y + r.h);
      if (x1 <= x0 || y1 <= y0) return JSON.stringify({ x: 0, y: 0, w: 0, h: 0 });
      return JSON.stringify({ x: x0 / w, y: y0 / h, w: (x1 - x0) / w, h: (y1 - y0) / h });
    },
    fade: function () {
      if (cur && cur.fadeAt == null) { cur.fadeAt = now(); schedule(); }
    },
    at: function (t) { if (cur) { cur.start = now() - Math.max(0, num(t, 0)); render(now()); } },
    tv: function () { document.body.classList.add('tv'); },
    clear: function () { clearStage(); },
    gallery: function (words) { clearStage(); Gallery.show(words); schedule(); },
    size: function (w, h) {
      w = Math.max(1, num(w, layout.w));
      h = Math.max(1, num(h, layout.h));
      if (w === layout.w && h === layout.h) return;
      layout = { w: w, h: h };
      relayout();
    }
  };

  // A layer of a new size builds its title again at that size, at the same time.
  function relayout() {
    Gallery.resize();
    if (!cur) return;
    var old = cur;
    old.m.remove();
    old.m = mount(stage, old.m.row, old.words, layout.w, layout.h, false);
    applyPlace();
    render(now());
  }

  // ---- The gallery ------------------------------------------------------

  var Gallery = (function () {
    var box = document.getElementById('gallery');
    var tiles = [];
    var words = {};
    var hover = null;

    function post(id) {
      try { window.webkit.messageHandlers.zvk.postMessage({ pick: id }); } catch (e) {}
    }

    function drawTile(tile) {
      if (tile.m) tile.m.remove();
      var w = tile.host.clientWidth || 190, h = tile.host.clientHeight || 107;
      tile.m = mount(tile.host, tile.row, words, w, h, true);
      tile.m.pose(tile.row.still);
    }

    function build() {
      box.textContent = '';
      tiles = [];
      GROUPS.forEach(function (g) {
        var rows = TEMPLATES.filter(function (r) { return r.group === g.code; });
        if (!rows.length) return;
        var section = P.div(box, 'group');
        section.setAttribute('data-group', g.code);
        var head = document.createElement('h2');
        head.textContent = g.label;
        section.appendChild(head);
        var grid = P.div(section, 'grid');
        rows.forEach(function (row) {
          var tile = P.div(grid, 'tile');
          tile.setAttribute('data-id', String(row.id));
          tile.draggable = true;
          var shot = P.div(tile, 'shot');
          var host = P.div(shot, 'host');
          P.div(tile, 'name', row.name);
          tile.title = row.description;
          var entry = { row: row, el: tile, host: host, m: null, start: 0 };
          tiles.push(entry);
          tile.addEventListener('click', function () { post(row.id); });
          tile.addEventListener('dragstart', function (e) {
            e.dataTransfer.setData('text/plain', 'GLIMMERLY-TEMPLATE:' + row.id);
            e.dataTransfer.effectAllowed = 'copy';
          });
          tile.addEventListener('mouseenter', function () { hover = entry; entry.start = performance.now() / 1000; schedule(); });
          tile.addEventListener('mouseleave', function () {
            if (hover === entry) { hover = null; entry.m.pose(row.still); entry.m.frame.style.opacity = ''; }
          });
        });
      });
      tiles.forEach(drawTile);
    }

    return {
      show: function (w) {
        words = wordMap(w);
        stage.style.display = 'none';
        box.classList.add('on');
        build();
      },
      hide: function () {
        if (!box.classList.contains('on')) return;
        box.classList.remove('on');
        box.textContent = '';
        tiles = [];
        hover = null;
        stage.style.display = '';
      },
      resize: function () { if (box.classList.contains('on')) tiles.forEach(drawTile); },
      animating: function () { return hover != null; },
      tick: function (clock) {
        if (!hover || !hover.m) return;
        var len = hover.row.length, t = (clock - hover.start) % len;
        hover.m.pose(t);
        hover.m.frame.style.opacity = String(1 - P.pr(t, len - 0.3, 0.3));
      }
    };
  })();

  // The resize handler needs the words of the running title.
  var startPlain = start;
  start = function (id, words) {
    startPlain.apply(null, arguments);
    if (cur) cur.words = words;
  };

  // A call that fails inside the page reaches the program's message handler,
  // as uncaught errors do (see show.html); the caller ignores the result.
  function report(e) {
    try { window.webkit.messageHandlers.zvk.postMessage({ error: String(e && e.stack || e) }); } catch (x) {}
  }
  Object.keys(H).forEach(function (name) {
    var f = H[name];
    H[name] = function () {
      try { return f.apply(null, arguments); } catch (e) { report(e); return name === 'box' ? '{"x":0,"y":0,"w":0,"h":0}' : undefined; }
    };
  });

  return { H: H, mount: mount, byId: byId, playing: function () { return cur ? cur.m.row.id : 0; }, time: function (t) { H.at(t); }, frame: frame };
})();

var H = Page.H;
