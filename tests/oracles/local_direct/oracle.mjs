// Streams replies through the providers' public SDKs against the loopback
// model provider and prints what each SDK accumulated, as a JSON array with
// one entry per job, in order:
//   node oracle.mjs <protocol> <base url> [<protocol> <base url> ...]
//   node oracle.mjs sse <file> [sse <file> ...]   (the data payloads eventsource-parser finds)
// One run serves every job: loading the SDKs takes longer than the replies.
import Anthropic from '@anthropic-ai/sdk';
import OpenAI from 'openai';
import { GoogleGenAI } from '@google/genai';
import { createParser } from 'eventsource-parser';
import { readFileSync } from 'node:fs';

const messages = [{ role: 'user', content: '你好' }];
let out;

async function anthropic(baseURL) {
  const client = new Anthropic({ apiKey: 'sk-test-key', baseURL, maxRetries: 0 });
  const stream = client.messages.stream({ model: 'm', max_tokens: 1024, messages });
  const message = await stream.finalMessage();
  for (const block of message.content) {
    if (block.type === 'text') out.text += block.text;
    if (block.type === 'thinking') {
      out.reasoning += block.thinking;
      out.signature += block.signature ?? '';
    }
  }
  const u = message.usage;
  out.usage = {
    input: u.input_tokens ?? 0,
    output: u.output_tokens ?? 0,
    cacheRead: u.cache_read_input_tokens ?? 0,
    cacheCreation: u.cache_creation_input_tokens ?? 0,
  };
}

async function responses(baseURL) {
  const client = new OpenAI({ apiKey: 'sk-test-key', baseURL, maxRetries: 0 });
  const stream = await client.responses.create({ model: 'm', input: '你好', stream: true });
  for await (const event of stream) {
    if (event.type === 'response.output_text.delta') out.text += event.delta;
    if (event.type === 'response.reasoning_summary_text.delta' || event.type === 'response.reasoning_text.delta')
      out.reasoning += event.delta;
    if ((event.type === 'response.completed' || event.type === 'response.incomplete') && event.response.usage) {
      const u = event.response.usage;
      out.usage = { input: u.input_tokens, output: u.output_tokens, cacheRead: u.input_tokens_details?.cached_tokens ?? 0, cacheCreation: 0 };
    }
  }
}

async function chat(baseURL) {
  const client = new OpenAI({ apiKey: 'sk-test-key', baseURL, maxRetries: 0 });
  const stream = await client.chat.completions.create({
    model: 'm', messages, stream: true, stream_options: { include_usage: true },
  });
  for await (const chunk of stream) {
    const delta = chunk.choices?.[0]?.delta ?? {};
    out.text += delta.content ?? '';
    out.reasoning += delta.reasoning_content ?? delta.reasoning ?? '';
    if (chunk.usage) {
      const u = chunk.usage;
      out.usage = { input: u.prompt_tokens, output: u.completion_tokens, cacheRead: u.prompt_tokens_details?.cached_tokens ?? 0, cacheCreation: 0 };
    }
  }
}

async function gemini(baseUrl) {
  const ai = new GoogleGenAI({ apiKey: 'sk-test-key', httpOptions: { baseUrl } });
  const stream = await ai.models.generateContentStream({ model: 'gemini-2.5-flash', contents: '你好' });
  for await (const chunk of stream) {
    for (const part of chunk.candidates?.[0]?.content?.parts ?? []) {
      if (typeof part.text !== 'string') continue;
      if (part.thought) out.reasoning += part.text;
      else out.text += part.text;
    }
    if (chunk.usageMetadata) {
      const u = chunk.usageMetadata;
      out.usage = {
        input: u.promptTokenCount ?? 0,
        output: (u.candidatesTokenCount ?? 0) + (u.thoughtsTokenCount ?? 0),
        cacheRead: u.cachedContentTokenCount ?? 0,
        cacheCreation: 0,
      };
    }
  }
}

function sse(file) {
  const payloads = [];
  const parser = createParser({ onEvent: (e) => payloads.push(e.data) });
  parser.feed(readFileSync(file, 'utf8'));
  // The body ended: an event whose last line end ("\r" that might begin "\r\n") is still pending counts too.
  parser.feed('\n\n');
  return payloads;
}

const run = { anthropic, deepseek: anthropic, openai_responses: responses, openai_chat: chat, gemini };
const args = process.argv.slice(2);
const results = [];
for (let i = 0; i + 1 < args.length; i += 2) {
  const [protocol, target] = [args[i], args[i + 1]];
  if (protocol === 'sse') {
    results.push(sse(target));
  } else {
    out = { text: '', reasoning: '', signature: '', usage: null };
    await run[protocol](target);
    results.push(out);
  }
}
process.stdout.write(JSON.stringify(results));
