// End credits (14-20).
'use strict';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;

  function creditLines(c, col, size) {
    D.credits(c).forEach(function (q) {
      if (q.role) K.line(col, q.role, m('small', { s: size * 0.6, c: 'rgba(255,255,255,.7)', mt: 30 }), 1500);
      K.line(col, q.name, m('mid', { s: size, w: 700 }), 1500);
    });
  }

  // 14 CLASSIC ROLL: the names scroll upwards across the closing picture.
  D.add(14, function (c) {
    var a = K.area(c, 'c');
    var col = D.roll(c, a, 0.2, c.hold - 0.4);
    K.line(col, c.word('S'), m('serif', { s: 110, up: true, ls: 0.08 }), 1500);
    K.rule(c, col, 400, 'rgba(255,255,255,.6)', 0, 0.01, 2);
    creditLines(c, col, 64);
    if (c.word('L')) K.line(col, c.word('L'), m('small', { s: 34, mt: 60, ls: 0.3 }), 1500);
  });

  // 15 SPLIT SCREEN: the picture keeps the top, the credits roll underneath.
  D.add(15, function (c) {
    var shade = K.box(c.root, 0, c.H * 0.56, c.W, c.H * 0.44, { bg: 'rgba(6,6,10,.9)' });
    var edge = K.box(c.root, 0, c.H * 0.56, c.W, 4, { bg: '#ffd60a' });
    c.on(P.In.wipeUp(shade, 0.2, 0.8));
    c.on(P.In.stretch(edge, 0.4, 0.8));
    var win = div(shade, 'fill', null, { overflow: 'hidden' });
    var col = div(win, 'col', null, { position: 'absolute', left: 0, right: 0, top: 0 });
    creditLines(c, col, 54);
    c.on(function (t) {
      var p = Math.max(0, t - 1.0);
      pose(col, { y: c.H * 0.44 - Math.min(p, 2.2) * 130 - Math.max(0, p - 2.2) * 40,
          o: eo(pr(t, 1.0, 0.6)) });
    });
  });

  // 16 CARD BY CARD: one role at a time, big and centred.
  D.add(16, function (c) {
    var list = D.credits(c);
    if (!list.length) list = [{ role: '', name: '' }];
    var slot = (c.hold - 0.2) / list.length;
    list.forEach(function (q, i) {
      var a = K.area(c, 'c');
      if (q.role) K.line(a, q.role, m('small', { s: 46, c: '#ffd60a' }), 1500);
      K.line(a, q.name, m('big', { s: 150 }), 1600);
      var last = i === list.length - 1;
      c.on(function (t) {
        var k = t - i * slot, p = eo(pr(k, 0, 0.35)), out = last ? 0 : pr(k, slot - 0.25, 0.25);
        pose(a, { s: 0.92 + 0.08 * p, o: p * (1 - out) });
      });
    });
  });

  // 17 NAME WALL: every name from the credits fills the screen as one wall.
  D.add(17, function (c) {
    var names = D.credits(c).map(function (q) { return q.name; }).filter(Boolean);
    if (!names.length) names = [c.word('S')];
    var a = K.area(c, 'c');
    var wall = div(a, 'col', null, { alignItems: 'center', gap: '6px' });
    for (var r = 0; r < 9; ++r) {
      var row = K.line(wall, names.concat(names, names).slice(r % names.length,
          r % names.length + 3).join('  \u00b7  ').toUpperCase(),
        { f: 'condensed', s: 96, c: r % 2 ? 'rgba(255,255,255,.35)' : '#fff', ls: 0.05 }, 1800);
      (function (row, r) {
        c.on(function (t) {
          var p = eo(pr(t, 0.2 + r * 0.18, 0.8));
          pose(row, { x: (r % 2 ? 1 : -1) * (1 - p) * 500 + (r % 2 ? -1 : 1) * t * 6, o: p });
        });
      })(row, r);
    }
    var title = K.line(a, c.word('S'),
        { f: 'display', s: 120, w: 900, c: '#111', bg: '#ffd60a', pad: '0 30px', up: true }, 1500);
    P.css(title, { position: 'absolute' });
    c.on(P.In.pop(title, 2.2, 0.5));
  });

  // 18 SOCIAL OUTRO: the song with the handle and follow icons.
  D.add(18, D.block({ at: 0.3, gap: 0.4, d: 0.6,
      lines: [['S', m('big', { s: 130 })], ['H', m('mid', { s: 60, c: '#ffd60a', mt: 10 })]] },
      function (c, b) {
    var row = div(b.col, 'row', null, { gap: '30px', marginTop: '36px' });
    ['\u25b6', '\u2665', '\u266a', '\u2709'].forEach(function (g, i) {
      var e = K.icon(row, g, 96, ['#ff0033', '#ff3fa4', '#35e8ff', '#ffd60a'][i], '#fff');
      c.on(P.In.pop(e, 1.4 + i * 0.15, 0.45));
    });
  }));

  // 19 CREDITS CRAWL: a news-style crawl along the bottom.
  D.add(19, function (c) {
    var bar = K.box(c.root, 0, c.H - 170, c.W, 96,
        { bg: 'rgba(8,10,16,.88)', css: { overflow: 'hidden', borderTop: '4px solid #e11d48' } });
    c.on(P.In.wipe(bar, 0.1, 0.6));
    var text = D.credits(c).map(function (q) {
      return (q.role ? q.role.toUpperCase() + '  ' : '') + q.name;
    }).join('     \u25c6     ');
    var crawl = div(bar, 'row', null,
        { position: 'absolute', left: 0, top: 0, height: '92px', whiteSpace: 'nowrap' });
    var pieces = [];
    for (var i = 0; i < 4; ++i) pieces.push(K.line(crawl, text + '     \u25c6     ',
        { f: 'sans', s: 46, w: 700, c: '#fff' }));
    var tag = K.box(c.root, 0, c.H - 170, 260, 96,
        { bg: '#e11d48', css: { display: 'flex', alignItems: 'center', justifyContent: 'center' } });
    K.line(tag, 'CREDITS', { f: 'sans', s: 40, w: 900, c: '#fff', ls: 0.08 });
    c.on(P.In.slideL(tag, 0.1, 0.5, 300));
    c.on(function (t) {
      // Enters from the right, then keeps moving: the text repeats, so the
      // crawl wraps by one repetition without a jump.
      var w = Math.max(200, pieces[0].offsetWidth), s = t * 220;
      pose(crawl, { x: s < c.W ? c.W - s : -((s - c.W) % w) });
    });
  });

  // 20 END CARD: a calm closing card with the director and the label.
  D.add(20, D.block({ at: 0.6, gap: 0.8, d: 1.4, enter: 'fade',
      lines: [['=DIRECTED BY', m('small', { s: 34, ls: 0.5 })], ['D', m('serif', { s: 110 })],
      ['L', m('small', { s: 36, mt: 50, ls: 0.35, c: '#ffd60a' })]] }));
})();
