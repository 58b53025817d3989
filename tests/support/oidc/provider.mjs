// A real OpenID Connect provider on 127.0.0.1 for the account tests, with the account documents
// the app syncs beside it. The issuer is the origin followed by "/o".
//
//   node provider.mjs --modules <node_modules folder> [--port N] [--access-ttl SECONDS]
//                     [--settings-values JSON]
//
// Prints "READY <origin>" on stdout once it listens (port 0 takes a free port). Any user name
// and password sign in as the same account; the login and consent pages are plain forms that a
// test walks without a browser.

import http from 'node:http';
import { generateKeyPairSync, randomBytes } from 'node:crypto';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const CLIENT_ID = 'gvqqrfka-fermeniz-wmeya';
const CALLBACK = 'org.brisvane.calendar.macos:/oauth/callback';
const SCOPES = ['openid', 'email', 'profile', 'offline_access', 'settings:calendar'];
const ACCOUNT = { sub: 'harness-account-1', email: 'reader@example.org', name: 'Harness Reader' };

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const modules = option('modules');
if (!modules) {
  console.error('provider.mjs: --modules <node_modules folder> is required');
  process.exit(2);
}
const { default: Provider } = await import(
  pathToFileURL(join(modules, 'oidc-provider', 'lib', 'index.js')).href);

const server = http.createServer();
await new Promise((resolve) => server.listen(Number(option('port', '0')), '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const issuer = `${origin}/o`;

// A fresh signing key per run: nothing secret lives in the repository.
const { privateKey } = generateKeyPairSync('rsa', { modulusLength: 2048 });
const signingKey = { ...privateKey.export({ format: 'jwk' }), kid: 'harness', use: 'sig', alg: 'RS256' };

const provider = new Provider(issuer, {
  clients: [{
    client_id: CLIENT_ID,
    application_type: 'native',
    token_endpoint_auth_method: 'none',
    redirect_uris: [CALLBACK],
    grant_types: ['authorization_code', 'refresh_token'],
    response_types: ['code'],
    scope: SCOPES.join(' '),
  }],
  jwks: { keys: [signingKey] },
  cookies: { keys: [randomBytes(32).toString('base64url')] },
  scopes: ['openid', 'offline_access', 'settings:calendar'],
  claims: { openid: ['sub'], email: ['email', 'email_verified'], profile: ['name'] },
  pkce: { methods: ['S256'], required: () => true },
  features: {
    devInteractions: { enabled: false },
    revocation: { enabled: true },
    // Lets a test see whether a token is still live without presenting it: a used refresh token
    // presented again ends the whole grant.
    introspection: { enabled: true, allowedPolicy: async (ctx, client, token) => token.clientId === client.clientId },
    userinfo: { enabled: true },
  },
  // The app asks for offline access but sends prompt=login when switching accounts, which
  // drops the scope; it still needs a refresh token from every code exchange.
  issueRefreshToken: async (ctx, client) => client.grantTypeAllowed('refresh_token'),
  rotateRefreshToken: true,
  ttl: {
    AccessToken: Number(option('access-ttl', '3600')),
    AuthorizationCode: 60,
    IdToken: 3600,
    RefreshToken: 14 * 24 * 3600,
    Interaction: 600,
    Session: 3600,
    Grant: 14 * 24 * 3600,
  },
  interactions: { url: (ctx, interaction) => `/interaction/${interaction.uid}` },
  findAccount: async (ctx, id) => ({
    accountId: id,
    claims: async () => ({ sub: id, email: ACCOUNT.email, email_verified: true, name: ACCOUNT.name }),
  }),
});
provider.proxy = false;

// --- interactions: one form per prompt -----------------------------------------------------

function page(res, title, action, fields) {
  res.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
  res.end(`<!DOCTYPE html><html><head><title>${title}</title></head><body>
<form method="post" action="${action}">${fields}<button type="submit">${title}</button></form>
</body></html>`);
}

async function readForm(req) {
  const chunks = [];
  for await (const chunk of req) chunks.push(chunk);
  return new URLSearchParams(Buffer.concat(chunks).toString('utf8'));
}

async function interaction(req, res, uid, step) {
  const details = await provider.interactionDetails(req, res);
  if (details.uid !== uid) throw new Error('interaction mismatch');
  const { prompt, params, session } = details;
  if (req.method === 'GET') {
    if (prompt.name === 'login') {
      page(res, 'Sign in', `/interaction/${uid}/login`,
        '<input name="login" type="text"><input name="password" type="password">');
    } else {
      page(res, 'Allow', `/interaction/${uid}/confirm`, '');
    }
    return;
  }
  const form = await readForm(req);
  if (step === 'login' && prompt.name === 'login' && form.get('login')) {
    await provider.interactionFinished(req, res, { login: { accountId: ACCOUNT.sub } },
      { mergeWithLastSubmission: false });
    return;
  }
  if (step === 'confirm' && prompt.name === 'consent') {
    const grant = details.grantId
      ? await provider.Grant.find(details.grantId)
      : new provider.Grant({ accountId: session.accountId, clientId: params.client_id });
    const missing = prompt.details;
    if (missing.missingOIDCScope) grant.addOIDCScope(missing.missingOIDCScope.join(' '));
    if (missing.missingOIDCClaims) grant.addOIDCClaims(missing.missingOIDCClaims);
    if (missing.missingResourceScopes) {
      for (const [indicator, scopes] of Object.entries(missing.missingResourceScopes)) {
        grant.addResourceScope(indicator, scopes.join(' '));
      }
    }
    const grantId = await grant.save();
    await provider.interactionFinished(req, res, { consent: { grantId } },
      { mergeWithLastSubmission: true });
    return;
  }
  json(res, 400, { error: 'unexpected interaction step' });
}

// --- the account documents ----------------------------------------------------------------

const documents = {
  settings: { schema: 'quorlen.product-settings.v1', product: 'calendar', revision: 0, values: {} },
  feeds: {
    schema: 'quorlen.brisvane-feeds.v1',
    feed_token: `ft-${randomBytes(12).toString('hex')}`,
    feeds: {
      events_url: `${origin}/cal/u/events.ics`,
      weather_url: `${origin}/cal/u/weather.ics`,
      all_url: `${origin}/cal/u/all.ics`,
      public_events_url: `${origin}/cal/public/events.ics`,
    },
  },
  weather: { schema: 'quorlen.zazivizazir-credential.v1', revision: 0 },
  ai: {
    schema: 'quorlen.project-ai.v1',
    project: 'calendar',
    configured: true,
    key_valid: true,
    enabled: false,
    model: 'deepseek/deepseek-v4-flash-0731',
    manage_url: `${origin}/accounts/profile/`,
  },
  openRouter: {
    schema: 'quorlen.openrouter-credential.v1',
    configured: false,
    key_valid: false,
    manage_url: `${origin}/accounts/profile/`,
  },
};

// What other clients already keep in the account's settings, for a test to start from.
const seeded = option('settings-values');
if (seeded) {
  documents.settings.values = JSON.parse(seeded);
  documents.settings.revision = 1;
}

function json(res, status, body) {
  res.writeHead(status, { 'content-type': 'application/json', 'cache-control': 'no-store' });
  res.end(JSON.stringify(body));
}

async function readJson(req) {
  const chunks = [];
  for await (const chunk of req) chunks.push(chunk);
  try {
    const value = JSON.parse(Buffer.concat(chunks).toString('utf8'));
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? value : null;
  } catch {
    return null;
  }
}

// The access token of the request when the provider still knows it and issued it to the app.
async function bearer(req) {
  const match = /^Bearer ([^\s]+)$/.exec(req.headers.authorization ?? '');
  if (!match) return null;
  const token = await provider.AccessToken.find(match[1]);
  if (!token || token.isExpired || token.clientId !== CLIENT_ID) return null;
  return token;
}

function revisioned(res, document, body, apply) {
  if (!body || !Number.isInteger(body.expected_revision)) return json(res, 400, { error: 'bad body' });
  if (body.expected_revision !== document.revision) return json(res, 409, { error: 'conflict' });
  apply();
  document.revision += 1;
  document.updated_at = new Date().toISOString();
  return json(res, 200, document);
}

const routes = {
  '/api/accounts/settings/calendar/': {
    scope: 'settings:calendar',
    GET: (req, res) => json(res, 200, documents.settings),
    PUT: async (req, res) => {
      const body = await readJson(req);
      const values = body?.values;
      if (!values || typeof values !== 'object' || Array.isArray(values)) return json(res, 400, { error: 'bad body' });
      return revisioned(res, documents.settings, body, () => { documents.settings.values = values; });
    },
  },
  '/api/brisvane/feeds/me/': { GET: (req, res) => json(res, 200, documents.feeds) },
  '/api/accounts/connections/': {
    POST: async (req, res) => {
      await readJson(req);
      json(res, 200, {
        schema: 'quorlen.account-connection.v1',
        service: 'calendar',
        confirmed_at: new Date().toISOString(),
        manage_url: `${option('site', origin)}/calendar/account`,
      });
    },
  },
  '/api/accounts/credentials/zazivizazir/': {
    GET: (req, res) => json(res, 200, documents.weather),
    PUT: async (req, res) => {
      const body = await readJson(req);
      const c = body?.credential;
      if (!c || typeof c.endpoint !== 'string' || typeof c.password !== 'string') return json(res, 400, { error: 'bad body' });
      return revisioned(res, documents.weather, body, () => {
        documents.weather.credential = { endpoint: c.endpoint, password: c.password };
      });
    },
    DELETE: async (req, res) => revisioned(res, documents.weather, await readJson(req), () => {
      delete documents.weather.credential;
    }),
  },
  '/api/accounts/ai/calendar/': {
    GET: (req, res) => json(res, 200, documents.ai),
    PATCH: async (req, res) => {
      const body = await readJson(req);
      if (typeof body?.enabled !== 'boolean') return json(res, 400, { error: 'bad body' });
      documents.ai.enabled = body.enabled;
      return json(res, 200, documents.ai);
    },
  },
  '/api/accounts/credentials/openrouter/': {
    PUT: async (req, res) => {
      const body = await readJson(req);
      if (typeof body?.key !== 'string' || !body.key.trim()) return json(res, 400, { error: 'bad body' });
      Object.assign(documents.openRouter, { configured: true, key_valid: true, validated_at: new Date().toISOString() });
      return json(res, 200, documents.openRouter);
    },
    DELETE: (req, res) => {
      Object.assign(documents.openRouter, { configured: false, key_valid: false });
      delete documents.openRouter.validated_at;
      return json(res, 200, documents.openRouter);
    },
  },
};

async function document(req, res, route) {
  const handler = route[req.method];
  if (!handler) return json(res, 405, { error: 'method not allowed' });
  const token = await bearer(req);
  if (!token) {
    res.setHeader('www-authenticate', 'Bearer error="invalid_token"');
    return json(res, 401, { error: 'invalid_token' });
  }
  if (route.scope && !token.scopes.has(route.scope)) return json(res, 403, { error: 'insufficient_scope' });
  return handler(req, res);
}

// --- dispatch ---------------------------------------------------------------------------------

const oidc = provider.callback();

server.on('request', async (req, res) => {
  try {
    const path = new URL(req.url, origin).pathname;
    if (path === '/o' || path.startsWith('/o/')) {
      // Mounted as an express app would be: the provider finds its mount path from these two.
      req.originalUrl = req.url;
      req.url = req.url.slice(2) || '/';
      return oidc(req, res);
    }
    const step = /^\/interaction\/([^/]+)(?:\/(login|confirm))?$/.exec(path);
    if (step) return await interaction(req, res, step[1], step[2]);
    if (routes[path]) return await document(req, res, routes[path]);
    return json(res, 404, { error: 'not found' });
  } catch (error) {
    console.error(`provider.mjs: ${req.method} failed: ${error.name}: ${error.message}`);
    if (!res.headersSent) json(res, 500, { error: 'server error' });
    else res.end();
  }
});

process.stdout.write(`READY ${origin}\n`);
