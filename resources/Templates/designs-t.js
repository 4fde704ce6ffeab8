// Performance titles (1-13).
'use strict';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;

  // 1 NEON SIGN: a tube-lit frame and two lines that flicker on.
  D.add(1, function (c) {
    var b = K.block(c, { at: 0.4, gap: 0.9, d: 1.4,
        panel: { pad: '40px 90px', r: 40, bd: '6px solid #ff4fd8',
        css: { boxShadow: '0 0 18px #ff4fd8, inset 0 0 18px #ff4fd8' } }, panelIn: 'flicker',
      lines: [['A', m('script', { s: 96 }, D.S.neon('#ff4fd8')), 'flicker'],
          ['S', m('big', { f: 'display', s: 140, up: true, ls: 0.06 }, D.S.neon('#35e8ff')), 'flicker']] });
  });

  // 2 TYPEWRITER: the song typed key by key with a blinking cursor.
  D.add(2, function (c) {
    var b = K.block(c, { at: 0.2, gap: 0.3, d: 0.6,
        lines: [['S', m('mono', { f: 'type', s: 110, w: 400 }), 'none'],
        ['A', m('small', { f: 'type', mt: 20 }), 'fade'], ['F', m('small', { f: 'type', s: 32 }), 'fade']] });
    var song = b.lines.length && b.lines[0].spec[0] === 'S' ? b.lines[0].e : null;
    if (!song) return;
    var text = song.textContent; song.textContent = '';
    var parts = P.letters(song, text), n = parts.length,
        step = Math.min(0.12, (c.hold * 0.7) / Math.max(1, n));
    c.on(P.each(parts, 0.3, step, 0.01, 'type'));
    var cursor = div(song, 'l', '|', { color: '#ffd60a' });
    c.on(function (t) { pose(cursor, { o: ((t * 1.8) % 1) < 0.6 ? 1 : 0 }); });
    b.lines.slice(1).forEach(function (l, i) { c.on(P.In.fade(l.e, 0.4 + n * step + i * 0.3, 0.5)); });
  });

  // 3 SLAM: the song slams in and the frame shakes; the artist underneath.
  D.add(3, function (c) {
    var b = K.block(c, { at: 0.3, gap: 0.7, d: 0.45,
        lines: [['S', m('big', { s: 190, w: 900, up: true }), 'slam'],
        ['A', m('small', { s: 46, c: '#ffd60a' }), 'rise']] });
    c.on(P.Loop.shake(b.col, 0.72, 0.5, 40));
  });

  // 4 SPLIT REVEAL: the song splits into halves; the artist slides out between.
  D.add(4, function (c) {
    var a = K.area(c, 'c');
    var hold = div(a, null, null, { position: 'relative' });
    var st = m('big', { s: 160, up: true });
    var top = K.line(hold, c.word('S'), st, 1600), bottom = K.line(hold, c.word('S'), st, 1600);
    P.css(bottom, { position: 'absolute', left: 0, top: 0 });
    top.style.clipPath = 'inset(0 0 50% 0)'; bottom.style.clipPath = 'inset(50% 0 0 0)';
    var mid = K.line(a, c.word('A'), m('small', { s: 50, c: '#ffd60a', ls: 0.5 }), 1500);
    P.css(mid, { position: 'absolute' });
    c.on(P.In.fade(hold, 0.2, 0.5));
    c.on(function (t) {
      var p = eo(pr(t, 1.2, 0.9));
      pose(top, { y: -70 * p });
      pose(bottom, { y: 70 * p });
    });
    c.on(P.In.open(mid, 1.4, 0.9));
  });

  // 5 GLITCH: torn in by glitches, then clean.
  D.add(5, D.block({ at: 0.3, gap: 0.6, d: 1.6,
      lines: [['S', m('big', { f: 'mono', s: 150, w: 700, up: true }), 'glitch'],
      ['A', m('small', { f: 'mono', c: '#35e8ff' }), 'glitch']] }));

  // 6 LOWER THIRD: a clean bar at the bottom left.
  D.add(6, function (c) {
    var b = K.block(c, { pos: 'bl', align: 'flex-start', at: 0.5, gap: 0.25, d: 0.6, enter: 'slideL',
      panel: { bg: 'rgba(12,14,20,.82)', pad: '26px 48px 28px 40px',
          css: { borderLeft: '10px solid #ffd60a' } }, panelIn: 'wipe',
      lines: [['A', m('mid', { s: 70, w: 800 })], ['S', m('small', { s: 38, ls: 0.05 })],
          ['F', m('small', { s: 30, c: '#ffd60a', up: false })]] });
    b.lines.forEach(function (l) { l.e.style.alignSelf = 'flex-start'; });
  });

  // 7 LETTER DROP: letters fall one by one and bounce into place.
  D.add(7, D.block({ at: 0.2, gap: 1.6, d: 1.8,
      lines: [['S', m('big', { s: 160, up: true }), 'L:drop'], ['A', m('small'), 'fade']] }));

  // 8 FILM SLATE: a clapperboard that snaps shut, chalked with the words.
  D.add(8, function (c) {
    var a = K.area(c, 'c');
    var board = div(a, 'col', null,
        { width: '900px', background: '#1b1b1b', borderRadius: '14px', padding: '0 0 34px 0',
        alignItems: 'stretch', border: '4px solid #ddd' });
    var stripes = 'repeating-linear-gradient(120deg,#f2f2f2 0 50px,#111 50px 100px)';
    var arm = div(board, null, null,
        { height: '70px', background: stripes, transformOrigin: '0 100%', borderRadius: '8px 8px 0 0' });
    div(board, null, null, { height: '56px', background: stripes, opacity: '0.85' });
    var chalk = { f: 'hand', c: '#f4f4f4', w: 700 };
    var l1 = K.line(board, c.word('S'), m(chalk, { s: 84, css: { margin: '26px 40px 0' } }), 800);
    var l2 = K.line(board, c.word('A'), m(chalk, { s: 52, css: { margin: '10px 40px 0' } }), 800);
    var b = c.word('B');
    var l3 = K.line(board, b ? 'BPM ' + b : 'TAKE 1',
        m(chalk, { s: 40, c: '#ffd60a', css: { margin: '14px 40px 0' } }), 800);
    c.on(P.In.rise(board, 0.1, 0.6, 120));
    c.on(function (t) { var p = pr(t, 0.9, 0.35); pose(arm, { r: -28 * (1 - p * p) }); });
    c.on(P.Loop.shake(board, 1.25, 0.25, 14));
    [l1, l2, l3].forEach(function (l, i) { c.on(P.In.fade(l, 1.4 + i * 0.3, 0.5)); });
  });

  // 9 KARAOKE SWEEP: a colour fills the title from left to right.
  D.add(9, function (c) {
    var b = K.block(c, { at: 0.2, gap: 0.3, d: 0.6,
        lines: [['A', m('small', { c: '#fff' }), 'fade'],
        ['S', m('big', { s: 150, c: 'rgba(255,255,255,.9)', st: '3px #222' }), 'fade']] });
    var song = b.lines.filter(function (l) { return l.spec[0] === 'S'; })[0];
    if (!song) return;
    var wrap = div(song.e.parentNode, null, null, { position: 'relative' });
    song.e.parentNode.insertBefore(wrap, song.e); wrap.appendChild(song.e);
    var fill = K.line(wrap, song.e.textContent,
        m('big', { s: 150, c: '#ff3fa4', st: '3px #222', sh: 'none' }), 0);
    P.css(fill, { position: 'absolute', left: 0, top: 0, fontSize: song.e.style.fontSize });
    fill._fit = song.e._fit;
    c.on(P.In.wipe(fill, 0.9, c.hold - 1.3));
  });

  // 10 CINEMA LETTERBOX: black bars close in, the title fades up between them.
  D.add(10, D.block({ at: 1.2, gap: 0.6, d: 1.2, enter: 'fade',
      lines: [['S', m('serif', { s: 120, ls: 0.12, up: true })], ['A', m('small', { ls: 0.5, mt: 16 })]] },
    function (c) { K.bars(c, 150, 0, 1.0); }));

  // 11 SIGNATURE: the artist written in one handwritten stroke.
  D.add(11, D.block({ at: 0.3, gap: 2.4, d: 2.4,
      lines: [['A', m('script', { s: 170, c: '#fff' }), 'wipe'], ['S', m('small', { ls: 0.4 }), 'fade']] },
    function (c, b) { if (b.lines[0]) b.lines[0].e.style.padding = '0 30px'; }));

  // 12 BEAT PULSE: the title pumps on every beat of the BPM.
  D.add(12, D.block({ at: 0.2, gap: 0.4, d: 0.5,
      lines: [['S', m('big', { s: 170, w: 900, up: true }), 'pop'],
      ['A', m('small', { c: '#ff3fa4' }), 'fade']] },
    function (c, b) {
      var tag = K.badge(b.col, c.word('B') ? c.word('B') + ' BPM' : 'BPM', '#ff3fa4', '#fff', 30);
      tag.style.marginTop = '22px';
      c.on(P.In.pop(tag, 0.9, 0.4));
      if (b.lines[0]) c.on(P.Loop.pulse(b.lines[0].e.parentNode, K.bpm(c), 0.07, 0.8));
    }));

  // 13 CAUTION TAPE: tapes whip across the frame carrying the words.
  D.add(13, function (c) {
    var tape = 'repeating-linear-gradient(-45deg,#ffd60a 0 44px,#111 44px 88px)';
    [['S', -8, 430, 120, 0.3], ['A', 6, 640, 74, 0.8]].forEach(function (q, i) {
      var band = K.box(c.root, -200, q[2], c.W + 400, q[3] + 60, { bg: tape });
      P.css(band, { display: 'flex', alignItems: 'center', justifyContent: 'center',
          transform: 'rotate(' + q[1] + 'deg)' });
      var label = K.line(band, c.word(q[0]) || 'CAUTION',
          { f: 'condensed', s: q[3], c: '#111', bg: '#ffd60a', pad: '0 40px', up: true, ls: 0.05 }, 1500);
      c.on(function (t) {
        var p = eo(pr(t, q[4], 0.7));
        pose(band, { x: (1 - p) * (i ? -1 : 1) * c.W * 1.2, r: q[1] });
      });
    });
  });
})();
