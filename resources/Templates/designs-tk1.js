// TikTok style, first part (61-80), and its word-by-word captions.
'use strict';

/** Words of a code popping one by one in a wrapped block; the newest word
    takes the accent colour. o: pos, s (size), c, hi (accent), st (stroke),
    box (a box behind each line), a (start), per (seconds a word), kind. */
D.captions = function (c, code, o) {
  o = o || {};
  var a = K.area(c, o.pos || 'c');
  var wrap = P.div(a, null, null,
      { display: 'flex', flexWrap: 'wrap', justifyContent: 'center', maxWidth: (o.maxW || 1500) + 'px',
      rowGap: '10px' });
  var words = c.word(code).split(/\s+/).filter(Boolean);
  var room = c.hold - (o.a || 0.2) - 0.35;
  var per = Math.min(o.per || 0.32, room / Math.max(1, words.length));
  var list = words.map(function (w, i) {
    var e = K.line(wrap, w, { f: o.f || 'display', s: o.s || 92, w: 900, c: o.c || '#fff',
        st: o.st === undefined ? '10px #000' : o.st, bg: o.box, pad: o.box ? '0 14px' : null, up: o.up });
    e.style.margin = '0 ' + (o.gap || 14) + 'px';
    return e;
  });
  c.on(function (t) {
    var shown = -1;
    list.forEach(function (e, i) {
      var k = (o.a || 0.2) + i * per, p = P.pr(t, k, 0.14);
      if (t >= k) shown = i;
      if (o.kind === 'light') P.pose(e, { o: 0.35 + 0.65 * p });
      else P.pose(e, { s: p <= 0 ? 0.001 : 0.6 + 0.4 * P.back(p), o: p > 0 ? 1 : 0 });
    });
    list.forEach(function (e, i) {
      P.setColor(e,
          i === shown && o.hi ? o.hi : (o.kind === 'light' && i < shown ? o.lit || '#fff' : o.c || '#fff'));
    });
  });
  return { area: a, wrap: wrap, words: list };
};

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;
  var tk = { f: 'display', w: 900, c: '#fff', st: '10px #000' };

  D.add(61, function (c) { D.captions(c, 'X', { pos: 'b', s: 96, hi: '#ffd60a', per: 0.34 }); });
  D.add(62, function (c) {
    var a = K.area(c, 't');
    D.sticker(c, a, c.word('S'), { s: 78, r: 12, a: 0.3, maxW: 1500 });
  });
  D.add(63, function (c) {
    var a = K.area(c, 'c'), hold = div(a, null, null, { position: 'relative' });
    var st = { f: 'display', s: 170, w: 900, up: true };
    var back1 = K.line(hold, c.word('S'), m(st, { c: '#ff2d55' }), 1600),
        back2 = K.line(hold, c.word('S'), m(st, { c: '#35e8ff' }), 1600),
        top = K.line(hold, c.word('S'), m(st, { c: '#fff' }), 1600);
    P.css(back2, { position: 'absolute', left: 0, top: 0 });
    P.css(top, { position: 'absolute', left: 0, top: 0 });
    c.on(P.In.pop(hold, 0.2, 0.5));
    c.on(function (t) {
      var k = Math.sin(pr(t, 0.8, 2.2) * Math.PI) * 26 + 8;
      pose(back1, { x: -k, y: -k * 0.6 });
      pose(back2, { x: k, y: k * 0.6 });
    });
  });
  D.add(64, D.block({ pos: 't', at: 0.3, gap: 0.3, d: 0.5,
      lines: [['=POV:', m(tk, { s: 80 }), 'pop'], ['S', m(tk, { s: 80 }), 'W:pop']] }));
  D.add(65, function (c) {
    var a = K.area(c, 'bl'), row = div(a, 'row', null,
        { gap: '26px', background: 'rgba(0,0,0,.55)', padding: '20px 40px 20px 20px', borderRadius: '80px' });
    var disc = div(row, null, null,
        { width: '110px', height: '110px', borderRadius: '50%',
        background: 'radial-gradient(circle,#ffd60a 0 14%,#111 15% 60%,#333 61% 64%,#111 65%)',
        border: '4px solid #444' });
    c.on(P.Loop.spin(disc, 2.4));
    var col = div(row, 'col', null, { alignItems: 'flex-start' });
    K.line(col, '\u266b original sound \u00b7 ' + c.word('A'), { f: 'sans', s: 40, w: 700, c: '#fff' }, 1100);
    K.line(col, c.word('S'), { f: 'sans', s: 56, w: 800, c: '#fff' }, 1100);
    if (c.word('H')) K.line(col, c.word('H'), { f: 'sans', s: 34, w: 600, c: '#35e8ff' }, 1100);
    c.on(P.In.slideL(row, 0.3, 0.6, 400));
  });
  D.add(66, function (c) {
    var line = K.box(c.root, c.W / 2 - 3, 0, 6, c.H, { bg: '#fff' });
    c.on(P.In.wipeDown(line, 0.2, 0.6));
    [['A', 0.25, 0.7, '#ff2d55'], ['F', 0.75, 1.0, '#35e8ff']].forEach(function (q) {
      var e = K.line(c.root, c.word(q[0]) || 'DUET',
          { f: 'display', s: 100, w: 900, c: '#fff', bg: q[3], pad: '0 28px', r: 14, up: true }, 850);
      P.css(e, { position: 'absolute', top: (c.H - 160) + 'px', left: (c.W * q[1] - 400) + 'px',
          width: '800px', textAlign: 'center', boxSizing: 'border-box' });
      c.on(P.In.rise(e, q[2], 0.5, 80));
    });
  });
  D.add(67, D.block({ at: 0.35, gap: 0.25, d: 0.3,
      lines: [['B', m(tk, { s: 320 }), 'slam'], ['=BPM', m(tk, { s: 80, c: '#ffd60a' }), 'pop']] },
      function (c, b) {
    c.on(P.Loop.shake(b.col, 0.6, 0.4, 50));
  }));
  D.add(68, function (c) {
    var beat = 60 / K.bpm(c), a = K.area(c, 'c');
    ['3', '2', '1'].forEach(function (n, i) {
      var e = K.line(a, n, m(tk, { s: 300 }));
      P.css(e, { position: 'absolute' });
      c.on(function (t) {
        var k = t - 0.3 - i * beat;
        pose(e, { s: 1.4 - 0.4 * eo(pr(k, 0, 0.2)),
            o: k >= 0 && k < beat ? 1 - pr(k, beat * 0.7, beat * 0.3) : 0 });
      });
    });
    var s = K.line(a, c.word('S'), m(tk, { s: 150, up: true }), 1600);
    P.css(s, { position: 'absolute' });
    c.on(P.In.slam(s, 0.3 + 3 * beat, 0.35));
  });
  D.add(69, function (c) {
    var a = K.area(c, 'c'), col = div(a, 'col', null,
        { gap: '26px', width: '1100px', alignItems: 'stretch' });
    [['A', 'flex-start', '#e9e9eb', '#111', 0.3],
        ['S', 'flex-end', '#0a84ff', '#fff', 1.6]].forEach(function (q) {
      var e = K.line(col, c.word(q[0]),
          { f: 'sans', s: 64, w: 600, c: q[3], bg: q[2], pad: '18px 36px', r: 40 }, 1000);
      e.style.alignSelf = q[1];
      var text = e.textContent; e.textContent = '';
      var parts = P.letters(e, text);
      c.on(P.In.pop(e, q[4], 0.3));
      c.on(P.each(parts, q[4] + 0.2, Math.min(0.07, 1.0 / Math.max(1, parts.length)), 0.01, 'type'));
    });
  });
  D.add(70, D.block({ at: 0.3, gap: 0.5, d: 0.5,
      lines: [['=\u2197 TRENDING',
      { f: 'sans', s: 50, w: 900, c: '#fff', bg: '#ff2d55', pad: '8px 30px', r: 999 }, 'pop'],
      ['S', m(tk, { s: 120, mt: 20 }), 'rise']] }));
  D.add(71, function (c) {
    var x = function (t) { return c.W * (0.1 + 0.4 * eo(pr(t, 0.4, 2.6))); };
    var wash = K.box(c.root, 0, 0, c.W, c.H, { bg: 'rgba(110,110,110,.45)' });
    wash.classList.add('nobox');
    var line = K.box(c.root, -4, 0, 8, c.H, { bg: '#fff', css: { boxShadow: '0 0 20px rgba(0,0,0,.5)' } });
    var before = K.line(c.root, 'BEFORE',
        { f: 'display', s: 64, w: 900, c: '#fff', bg: 'rgba(0,0,0,.6)', pad: '6px 24px', r: 10 });
    var after = K.line(c.root, 'AFTER',
        { f: 'display', s: 64, w: 900, c: '#111', bg: '#ffd60a', pad: '6px 24px', r: 10 });
    P.css(before, { position: 'absolute', right: '80px', top: '80px' });
    P.css(after, { position: 'absolute', left: '80px', top: '80px' });
    c.on(function (t) {
      var p = x(t);
      pose(line, { x: p });
      P.clip(wash, 0, 0, 0, p / c.W);
      pose(after, { o: pr(t, 1.0, 0.4) });
      pose(before, { o: pr(t, 0.2, 0.4) });
    });
  });
  D.add(72, function (c) {
    D.captions(c, 'X', { kind: 'light', s: 88, c: 'rgba(255,255,255,.45)', lit: '#fff', hi: '#ffd60a',
        st: '6px rgba(0,0,0,.6)', per: 0.42 });
  });
  D.add(73, function (c) {
    var a = K.area(c, 'c'), card = div(a, 'col', null,
        { background: '#fff', borderRadius: '26px', padding: '26px 40px', alignItems: 'flex-start',
        maxWidth: '1200px' });
    K.line(card, 'Reply to @viewer\u2019s comment', { f: 'sans', s: 36, w: 600, c: '#777' }, 1100);
    K.line(card, c.word('S'), { f: 'sans', s: 66, w: 800, c: '#111' }, 1100);
    c.on(P.In.pop(card, 0.3, 0.5));
  });
  D.add(74, D.block({ at: 0.3, gap: 0.5, d: 0.5,
      lines: [['A', m(tk, { s: 170, up: true }), 'zoom'], ['B', m(tk, { s: 50, c: '#ffd60a' }), 'fade']] },
      function (c, b) {
    var frame = K.box(c.root, 40, 40, c.W - 80, c.H - 80, { bd: '10px solid rgba(255,255,255,.8)', r: 30 });
    frame.classList.add('nobox');
    c.on(P.Loop.pulse(frame, K.bpm(c), 0.035, 0.3));
    if (b.lines[0]) c.on(P.Loop.pulse(b.lines[0].e.parentNode, K.bpm(c), 0.08, 0.9));
    if (b.lines[1]) b.lines[1].e.textContent = b.lines[1].e.textContent + ' BPM';
  }));
  D.add(75, function (c) {
    var a = K.area(c, 'c'), col = div(a, 'col', null, { gap: '30px' });
    D.sticker(c, col, c.word('A'), { rot: -6, a: 0.3, bg: '#ffd60a', s: 70 });
    D.sticker(c, col, c.word('S'), { rot: 4, a: 0.8, bg: '#ff4fd8', c: '#fff', s: 90 });
  });
  D.add(76, D.block({ at: 0.3, gap: 0.6, d: 0.5,
      lines: [['=PART 1', { f: 'display', s: 190, w: 900, c: '#111', bg: '#fff', pad: '0 40px', r: 20 },
      'slam'], ['S', m(tk, { s: 90, mt: 24 }), 'rise']] }));
  D.add(77, D.block({ at: 0.3, gap: 0.5, d: 0.5,
      lines: [['=FOLLOW FOR PART 2', m(tk, { s: 110 }), 'pop'],
      ['H', { f: 'sans', s: 60, w: 800, c: '#fff', bg: '#ff2d55', pad: '8px 30px', r: 999, mt: 20 }, 'rise'],
      ['=\u2193', m(tk, { s: 130, st: 'none', c: '#ffd60a' }), 'drop']] },
    function (c, b) { var e = b.lines[b.lines.length - 1].e; c.on(P.Loop.float(e, 16, 0.8, 1.6)); }));
  D.add(78, D.block({ at: 0, gap: 0.2, d: 0.01,
      lines: [['S', m(tk, { s: 160, up: true, st: 'none', sh: '0 6px 20px rgba(0,0,0,.5)' }), 'none'],
      ['A', m('small'), 'none']] }, function (c, b) {
    c.on(function (t) {
      var x = t < 0.5 ? (1 - t / 0.5) * 1500 + 200 : (t < 2.6 ? 200 * (1 - (t - 0.5) / 2.1) : 0);
      pose(b.col, { x: x, o: pr(t, 0, 0.15), sk: t < 0.5 ? -18 : (t < 2.6 ? -4 : 0) });
    });
  }));
  D.add(79, D.block({ at: 0.4, gap: 0.4, d: 0.6,
      panel: { bg: 'rgba(20,200,90,.28)', pad: '30px 70px', r: 30, bd: '3px dashed rgba(255,255,255,.6)' },
      panelIn: 'zoom', lines: [['S', m(tk, { s: 120 })], ['A', m('small')]] },
    function (c, b) { c.on(P.Loop.float(b.panel, 12, 2.6, 1)); }));
  D.add(80, function (c) {
    var a = K.area(c, 'c');
    var arrow = K.line(a, '\u21bb',
        { f: 'symbol', s: 260, w: 400, c: '#fff', sh: '0 4px 20px rgba(0,0,0,.5)' });
    K.enter(c, K.line(a, 'WATCH AGAIN', m(tk, { s: 90 })), 'pop', 0.5, 0.4);
    c.on(function (t) { pose(arrow, { r: t * 240, o: pr(t, 0.1, 0.3) }); });
  });
})();
